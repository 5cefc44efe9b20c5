"""Follows the receiver for whoever shows it (the terminal, the live
view, the scripted steps): every TICK it looks at the screen, draws the
picture once when the screen changed, and takes what the run said.
Listeners are called, without arguments, whenever something changed."""
import io
import os

from twisted.internet import process
from twisted.internet.task import LoopingCall

from receiver import render
from viewer import textview

TICK = 0.04          # seconds between looks: a change is shown well within 0.1 s
AUDIO_EVERY = 6      # ticks between looks at the recording (about 4 a second)
PNG_LEVEL = 1        # zlib level: quick to write, since every change is drawn


class Follower:
    """`png` is the picture of the screen as it is now, `version` counts
    the pictures drawn; `texts` the active screen's texts (textview),
    `player` the player's state, `lines` everything the run said and
    `audio` what the recording holds (audio.Monitor.state), or None."""

    def __init__(self, driver, picture=None, monitor=None):
        self.driver = driver
        self.picture = picture    # a file rewritten with every change, or None
        self.monitor = monitor
        self.version = 0
        self.png = b""
        self.texts = []
        self.player = ""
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

    def check(self):
        """Looks at the receiver now; True when the picture changed."""
        # the reactor runs without its signal handlers (the command has its
        # own), so ended children are collected here
        process.reapAllProcesses()
        session = self.driver.session
        state = render.screen_state(session)
        drawn = state != self._state
        if drawn:
            self._state = state
            self._draw(session)
        new, self._seen = self.driver.news(self._seen)
        self.lines += new
        player = self.driver.player_state()
        changed = drawn or new or player != self.player
        self.player = player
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
        out = io.BytesIO()
        render.render(session).save(out, "PNG", compress_level=PNG_LEVEL)
        self.png = out.getvalue()
        self.version += 1
        self.texts = textview.describe(session)
        if self.picture is not None:
            self.write(self.picture)

    def write(self, path):
        """Writes the picture as it is now to `path`, in one step (an image
        viewer that reloads it never sees half a picture)."""
        tmp = "%s.tmp" % path
        with open(tmp, "wb") as f:
            f.write(self.png)
        os.replace(tmp, path)
        return path
