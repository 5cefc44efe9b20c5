# SPDX-License-Identifier: GPL-2.0-or-later
"""Follows the receiver for whoever shows it (the terminal, the live
view, the scripted steps): every TICK it looks at the screen, draws the
picture once when the screen changed, and takes what the run said.
Listeners are called, without arguments, whenever something changed.

The live view gets the picture as a JPEG, a few milliseconds to make;
the PNG files, lossless and several times slower to make, are written
after the listeners have had their turn and the reactor has sent what
they wrote."""
import io
import os

from twisted.internet import reactor
from twisted.internet.task import LoopingCall

from receiver import processes, render
from viewer import textview

TICK = 0.04          # seconds between looks: a change is shown well within 0.1 s
AUDIO_EVERY = 6      # ticks between looks at the recording (about 4 a second)
PNG_LEVEL = 1        # zlib level: quick to write, since every change is drawn
LIVE_QUALITY = 90    # JPEG quality of the live view's picture


class Follower:
    """`jpeg` is the picture of the screen as it is now, `version` counts
    the pictures drawn; `texts` the active screen's texts (textview),
    `player` the player's state, `lines` everything the run said and
    `audio` what the recording holds (audio.Monitor.state), or None;
    `portal` the agents the portal saw (Driver.portal_seen)."""

    def __init__(self, driver, picture=None, monitor=None):
        self.driver = driver
        self.picture = picture    # a file rewritten with every change, or None
        self.monitor = monitor
        self.version = 0
        self.image = None
        self.jpeg = b""
        self.texts = []
        self.player = ""
        self.portal = ""
        self.lines = []
        self.audio = monitor.state() if monitor is not None else None
        self.listeners = []
        self._state = None
        self._seen = 0
        self._ticks = 0
        self._loop = LoopingCall(self.check)

    def start(self):
        self._loop.start(TICK)

    def stop(self):
        if self._loop.running:
            self._loop.stop()
        if self.picture is not None and self.image is not None:
            self.write(self.picture)    # the last picture, should its turn not have come

    def check(self):
        """Looks at the receiver now; True when the picture changed."""
        # the reactor runs without its signal handlers (the command has its
        # own), so ended children are collected here
        processes.reap_ended()
        session = self.driver.session
        state = render.screen_state(session)
        drawn = state != self._state
        if drawn:
            self._state = state
            self._draw(session)
        new, self._seen = self.driver.news(self._seen)
        self.lines += new
        player = self.driver.player_state()
        portal = self.driver.portal_seen()
        changed = drawn or new or player != self.player or portal != self.portal
        self.player, self.portal = player, portal
        self._ticks += 1
        if self.monitor is not None and self._ticks % AUDIO_EVERY == 0:
            audio = self.monitor.state()
            changed = changed or audio != self.audio
            self.audio = audio
        if changed:
            for listener in list(self.listeners):
                listener()
        return drawn

    def _draw(self, session):
        self.image = render.render(session)
        out = io.BytesIO()
        self.image.save(out, "JPEG", quality=LIVE_QUALITY)
        self.jpeg = out.getvalue()
        self.version += 1
        self.texts = textview.describe(session)
        if self.picture is not None:
            reactor.callLater(0, self.write, self.picture)

    def write(self, path):
        """Writes the picture as it is now to `path` as a PNG, in one step
        (an image viewer that reloads it never sees half a picture)."""
        tmp = "%s.tmp" % path
        self.image.save(tmp, "PNG", compress_level=PNG_LEVEL)
        os.replace(tmp, path)
        return path
