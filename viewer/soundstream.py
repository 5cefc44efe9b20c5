# SPDX-License-Identifier: GPL-2.0-or-later
"""The recording as a page hears it: an endless WAV stream of the raw
capture from the moment it is asked for, at a sound card's pace.

The capture grows only while a player plays, so the stream fills the
gaps with silence: a browser's audio element then keeps playing and
follows the next channel at once. A page that stops reading misses
what was written meanwhile, as live sound does, instead of piling it
up here."""
import struct
import time

from twisted.internet.task import LoopingCall
from zope.interface import implementer
from twisted.internet.interfaces import IPushProducer

from viewer.audio import BYTES_PER_SECOND, CHANNELS, FRAME, RATE, SAMPLE_BYTES

TICK = 0.1          # seconds between looks at the capture
BEHIND = 0.5        # seconds the stream may fall behind the clock before silence fills it
UNKNOWN = 0xFFFFFFFF  # the length of a stream that has no end


def wav_header():
    """The header of a 16-bit PCM WAV stream of unknown length."""
    fmt = struct.pack("<HHIIHH", 1, CHANNELS, RATE, BYTES_PER_SECOND, FRAME, SAMPLE_BYTES * 8)
    return (b"RIFF" + struct.pack("<I", UNKNOWN) + b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", UNKNOWN))


@implementer(IPushProducer)
class SoundStream:
    def __init__(self, request, raw):
        self.request = request
        self.raw = raw
        self.offset = self._size()
        self.start = time.monotonic()
        self.sent = 0
        self.paused = False
        request.setHeader(b"content-type", b"audio/wav")
        request.setHeader(b"cache-control", b"no-store")
        request.registerProducer(self, True)
        request.write(wav_header())
        self.loop = LoopingCall(self.tick)
        self.loop.start(TICK)
        request.notifyFinish().addBoth(self.stopProducing)

    def _size(self):
        try:
            with open(self.raw, "rb") as f:
                size = f.seek(0, 2)
        except OSError:
            size = 0
        return size - size % FRAME

    def tick(self):
        size = self._size()
        new = b""
        if size > self.offset:
            with open(self.raw, "rb") as f:
                f.seek(self.offset)
                new = f.read(size - self.offset)
            self.offset = size
        due = int((time.monotonic() - self.start) * BYTES_PER_SECOND)
        due -= due % FRAME
        if self.sent + len(new) < due - BEHIND * BYTES_PER_SECOND:
            new += bytes(due - self.sent - len(new))
        if self.paused:   # what the page did not take is gone, as live sound is
            self.sent = max(self.sent, due)
            return
        if new:
            self.sent += len(new)
            self.request.write(new)

    def pauseProducing(self):
        self.paused = True

    def resumeProducing(self):
        self.paused = False

    def stopProducing(self, _=None):
        if self.loop.running:
            self.loop.stop()
        self.paused = True

    def close(self):
        """Ends the stream (the run is ending)."""
        self.stopProducing()
        self.request.unregisterProducer()
        self.request.finish()
