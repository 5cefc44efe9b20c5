# SPDX-License-Identifier: GPL-2.0-or-later
"""The live view: a page served on the loopback interface by the run's
own reactor. It shows the receiver's screen as it changes, a remote
control whose keys take the terminal's path, the active screen's texts,
what the run said, the player's state and, where the channel audio is
recorded, its sound.

    /            the page (viewer/page/)
    /events      server-sent events: the state whenever it changes, with
                 the screen's picture (a JPEG, base64) when that changed
    /key         POST, the body a key name; 400 when it is not a key here
    /audio       the recording as it is written, an endless WAV stream

Only this run's own page is answered, and a request is judged on its head,
before any of its body is read (guard.py). A page that reads slower than
the run changes costs little: once its connection holds about one
picture unsent, nothing more is queued for it, and the next event it
takes carries what it missed and the newest picture.

Every ending tells the open pages so: the last event says that the run
has ended, and the connections close once what was written to them has
gone out (or after END_GRACE, for a page that no longer reads).
"""
import base64
import json
import os
import socket

from twisted.internet import defer, reactor
from twisted.internet.error import CannotListenError
from twisted.internet.interfaces import IPushProducer
from twisted.web import http, resource, server, static
from zope.interface import implementer

from viewer import guard
from viewer.driver import kind
from viewer.keys import PAGE_KEYS
from viewer.soundstream import SoundStream

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page")
LOOPBACK = "127.0.0.1"
KEEP_LINES = 300      # lines a page opened late is given
# bytes the system may hold for an event stream unsent (it doubles this):
# more would be old pictures that a slow page must read before the newest
SEND_BUFFER = 1 << 16
END_GRACE = 2.0       # seconds the last answers have to go out at the end


class LiveView:
    """Listens at once (listen); what it shows comes with attach."""

    def __init__(self):
        self.follower = None
        self.press = None        # key name -> True when it was taken
        self.sound = None        # the recording's raw file, when there is one
        self.sound_note = ""     # what the page says instead, when not
        self.ended = False
        self.port = None
        self._pages = []         # open /events streams (_Page)
        self._streams = []       # open /audio streams
        self._listening = None
        self._site = _Site(self._root(), self)
        self._site.noisy = False
        self._site.log = lambda request: None

    def listen(self, port):
        """Listens on the loopback interface at `port`, or at any free
        port when it is taken; returns the line that announces the page.
        The reactor, once it runs, ends the view before it stops."""
        try:
            self._listening = reactor.listenTCP(port, self._site, interface=LOOPBACK)
            taken = ""
        except CannotListenError:
            self._listening = reactor.listenTCP(0, self._site, interface=LOOPBACK)
            taken = " (port %d is taken)" % port
        self.port = self._listening.getHost().port
        reactor.addSystemEventTrigger("before", "shutdown", self.end)
        return "Live view: %s%s" % (self.url, taken)

    @property
    def url(self):
        return "http://%s:%d/" % (LOOPBACK, self.port)

    def hosts(self):
        """The Host values that name this address."""
        return [b"%s:%d" % (name, self.port) for name in (LOOPBACK.encode(), b"localhost")]

    def attach(self, follower, press, sound=None, sound_note=""):
        self.follower, self.press = follower, press
        self.sound, self.sound_note = sound, sound_note
        follower.listeners.append(self.changed)

    def changed(self):
        """Sends what changed to every open page that takes it now."""
        made = {}
        for page in list(self._pages):
            if not page.paused:
                self._send(page, made)

    def _send(self, page, made, first=False):
        """Sends `page` what it has not had: the lines said since (the
        last KEEP_LINES) and the newest picture when it has an older one;
        the `first` event also what the page needs to know of the run.
        Pages at the same place share one event (`made`: place -> event)."""
        f = self.follower
        lines, version = (f.lines, f.version) if f is not None else ([], 0)
        place = (page.lines, page.version)
        if place not in made:
            made[place] = self._event(lines[page.lines:][-KEEP_LINES:], version > page.version, first)
        page.lines, page.version = len(lines), version
        page.request.write(made[place])

    def _catch_up(self, page):
        f = self.follower
        if not self.ended and f is not None and (page.lines < len(f.lines) or page.version < f.version):
            self._send(page, {})

    def _event(self, lines, picture, first=False):
        """One event: the state, each line with its kind (driver.kind),
        and with the first the page's keyboard and how many lines it keeps."""
        f = self.follower
        state = {"version": 0, "lines": [{"text": line, "kind": kind(line)} for line in lines],
                 "ended": self.ended}
        if first:
            state.update(keys=PAGE_KEYS, keep_lines=KEEP_LINES)
        if f is not None:
            state.update(version=f.version, texts=f.texts, player=f.player, portal=f.portal, audio=f.audio,
                         sound=self.sound is not None, sound_note=self.sound_note)
            if picture and f.jpeg:
                state["picture"] = base64.b64encode(f.jpeg).decode()
        return b"data: " + json.dumps(state).encode() + b"\n\n"

    def end(self):
        """Tells the open pages that the run has ended, stops serving and
        closes every connection once what was written to it has gone out.
        Returns a Deferred that fires when they have closed; when the
        reactor does not run, turns it until then."""
        if self.ended:
            return None
        self.ended = True
        made = {}
        for page in list(self._pages):
            self._send(page, made)     # also to a page that is behind: the one last event
            page.request.unregisterProducer()
            page.request.finish()
        for stream in list(self._streams):
            stream.close()
        if self._listening is not None:
            self._listening.stopListening()
            self._listening = None
        closed = self._site.close_all(END_GRACE)
        if not reactor.running:
            while not closed.called:
                reactor.iterate(0.01)
        return closed

    # -- the site ------------------------------------------------------
    def _root(self):
        root = _PageFiles(PAGE)
        root.putChild(b"events", _Get(self._events))
        root.putChild(b"key", _Post(self._key))
        root.putChild(b"audio", _Get(self._audio))
        return root

    def _events(self, request):
        request.setHeader(b"content-type", b"text/event-stream")
        request.setHeader(b"cache-control", b"no-store")
        request.transport.getHandle().setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, SEND_BUFFER)
        page = _Page(request, max(0, len(self.follower.lines) - KEEP_LINES) if self.follower is not None else 0,
                     self._catch_up)
        request.write(b"retry: 1000\n\n")
        self._send(page, {}, first=True)
        if self.ended:
            request.unregisterProducer()
            return b""
        self._pages.append(page)
        request.notifyFinish().addBoth(lambda _: self._pages.remove(page))
        return server.NOT_DONE_YET

    def _key(self, request):
        name = request.content.read(guard.MAX_BODY).decode("utf-8", "replace").strip()
        if self.press is None or self.ended or not self.press(name):
            return guard.plain(request, http.BAD_REQUEST, "Not a key this run takes now.")
        request.setResponseCode(http.NO_CONTENT)
        return b""

    def _audio(self, request):
        if self.sound is None or self.ended:
            return guard.plain(request, http.NOT_FOUND, self.sound_note or "No recording.")
        stream = SoundStream(request, self.sound)
        self._streams.append(stream)
        request.notifyFinish().addBoth(lambda _: self._streams.remove(stream))
        return server.NOT_DONE_YET


@implementer(IPushProducer)
class _Page:
    """One open event stream and what it has had: the lines up to `lines`
    and the picture `version`. It is paused while its connection holds as
    much as it takes at once, and catches up when it drains."""

    def __init__(self, request, lines, catch_up):
        self.request = request
        self.lines = lines
        self.version = 0
        self.paused = False
        self._catch_up = catch_up
        request.registerProducer(self, True)

    def pauseProducing(self):
        self.paused = True

    def resumeProducing(self):
        self.paused = False
        self._catch_up(self)

    def stopProducing(self):
        self.paused = True


class _Channel(guard.Channel):
    def connectionLost(self, reason):
        guard.Channel.connectionLost(self, reason)
        self.site.lost(self)


class _Site(server.Site):
    """The site, which knows its open connections so that it can close
    them at the end."""
    protocol = _Channel    # only this run's own page is answered (guard.py)

    def __init__(self, root, view):
        server.Site.__init__(self, root)
        self.hosts = view.hosts
        self._open = set()
        self._all_closed = None

    def buildProtocol(self, addr):
        channel = server.Site.buildProtocol(self, addr)
        self._open.add(channel)
        return channel

    def lost(self, channel):
        self._open.discard(channel)
        if not self._open and self._all_closed is not None and not self._all_closed.called:
            self._all_closed.callback(None)

    def close_all(self, grace):
        """Closes every connection once what was written to it has gone
        out; after `grace` seconds the rest are cut. A Deferred that fires
        when all are closed."""
        self._all_closed = defer.Deferred()
        if not self._open:
            self._all_closed.callback(None)
            return self._all_closed
        for channel in list(self._open):
            channel.loseConnection()
        reactor.callLater(grace, self._cut)
        return self._all_closed

    def _cut(self):
        for channel in list(self._open):
            channel.transport.abortConnection()


class _Get(resource.Resource):
    """An address that answers GET with `answer(request)`."""
    isLeaf = True
    render = guard.verbs_in_plain(resource.Resource.render)

    def __init__(self, answer):
        resource.Resource.__init__(self)
        self._answer = answer

    def render_GET(self, request):
        return self._answer(request)


class _Post(resource.Resource):
    """An address that answers POST with `answer(request)`."""
    isLeaf = True
    render = guard.verbs_in_plain(resource.Resource.render)
    allowedMethods = (b"POST",)
    render_HEAD = None     # which Resource would answer as GET, which this has not

    def __init__(self, answer):
        resource.Resource.__init__(self)
        self._answer = answer

    def render_POST(self, request):
        return self._answer(request)


class _PageFiles(static.File):
    """The page's own files (viewer/page/, index.html at /), served as
    Twisted serves a folder, never cached; the root of the site."""
    contentTypes = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
                    ".css": "text/css; charset=utf-8"}
    childNotFound = guard.NOT_FOUND

    def directoryListing(self):
        return guard.NOT_FOUND

    @guard.verbs_in_plain
    def render(self, request):
        request.setHeader(b"cache-control", b"no-store")
        return static.File.render(self, request)
