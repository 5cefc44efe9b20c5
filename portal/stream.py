# SPDX-License-Identifier: GPL-2.0-or-later
"""The channels' audio at /stream/<channel id>.wav[?seconds=N].

Each stream is a sine tone at the channel's frequency. Its length is the
query's "seconds", else the channel's, else the data file's default. The
file is written as the client takes it, so long streams cost no memory.
"""

from twisted.internet.interfaces import IPullProducer
from twisted.web.pages import notFound
from twisted.web.resource import Resource
from twisted.web.server import NOT_DONE_YET
from zope.interface import implementer

from portal.requestlog import text_args
from portal.tone import Tone


class Streams(Resource):
    def __init__(self, catalog):
        super().__init__()
        self._catalog = catalog

    def getChild(self, name, request):
        channel_id, dot, ext = name.decode("utf-8", "replace").rpartition(".")
        channel = self._catalog.channel(channel_id) if dot else None
        if channel is None or ext != "wav" or request.postpath:
            return notFound("No such stream.", "")
        return ToneStream(channel)


class ToneStream(Resource):
    isLeaf = True

    def __init__(self, channel):
        super().__init__()
        self._channel = channel

    def _tone(self, request):
        fmt = self._channel.stream
        seconds = fmt.seconds
        given = text_args(request).get("seconds")
        if given is not None:
            seconds = float(given)
        return Tone(self._channel.tone, fmt.rate, fmt.channels, seconds)

    def render_GET(self, request):
        tone = self._start(request)
        if tone is None:
            return b"Bad seconds."
        _Pieces(request, tone.pieces())
        return NOT_DONE_YET

    def render_HEAD(self, request):
        self._start(request)
        return b""

    def _start(self, request):
        try:
            tone = self._tone(request)
        except ValueError:
            request.setResponseCode(400)
            request.setHeader(b"content-type", b"text/plain")
            return None
        request.setHeader(b"content-type", b"audio/wav")
        request.setHeader(b"content-length", str(tone.size).encode())
        return tone


@implementer(IPullProducer)
class _Pieces:
    """Writes one piece each time the connection asks for more."""

    def __init__(self, request, pieces):
        self._request = request
        self._pieces = pieces
        request.registerProducer(self, False)

    def resumeProducing(self):
        if self._pieces is None:
            return
        piece = next(self._pieces, None)
        if piece is None:
            self._request.unregisterProducer()
            self._request.finish()
        else:
            self._request.write(piece)

    def stopProducing(self):
        self._pieces = None
