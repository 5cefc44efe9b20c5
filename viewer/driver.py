# SPDX-License-Identifier: GPL-2.0-or-later
"""Drives a booted receiver as a viewer would: presses remote keys, lets
the reactor run until the screen has settled, and keeps what happened as
lines of text, in plain words where the cause of a failure is known."""
import time

from twisted.internet import reactor
from twisted.logger import LogLevel, formatEvent, globalLogBeginner

from Plugins.Extensions.Vexilo import audioplayer
from receiver import crash, processes, render
from receiver.screens import PluginBrowser, TVScreen
from viewer.keys import REMOTE

PLAIN = "  In words: "   # begins the plain line put beside a log line
RECEIVER = "Receiver: "     # begins what the receiver itself printed
STARTED, STOPPED = "Player started", "Player stopped"
ERROR = "Error"          # begins every line that says something failed


def kind(line):
    """What a line of `Driver.lines` is, for those who show it: "plain"
    (a log line in plain words), "player" (a start or stop), "error" (a
    failure or a GUI crash), or
    "" for the rest."""
    if line.startswith(PLAIN):
        return "plain"
    if line.startswith((STARTED, STOPPED)):
        return "player"
    if line.startswith((ERROR, RECEIVER + crash.LEAD)):
        return "error"
    return ""


class Driver:
    """`lines` is everything said so far, in order: the plug-in's log
    lines (each followed by a plain line where the cause is known), what
    the receiver printed (a GUI crash among it, one line), errors logged
    by Twisted, and the player's starts and stops. Readers keep their own
    place in it (news). `errors` counts the errors and crashes."""

    SETTLE_QUIET = 0.3    # the screen must stay unchanged this long
    SETTLE_LIMIT = 15.0   # and a portal this slow is given up on

    def __init__(self, rx, pending, explain):
        self.rx = rx
        self.pending = pending
        self.explain = explain
        self.lines = []
        self.errors = 0
        self.interrupt = None   # an exception the next pump raises
        self.portal = None      # the portal emulator, when the run has one
        self._log_seen = 0
        self._messages_seen = 0
        self._crashes_seen = 0
        self._players_seen = set()
        self._player_pid = (None, None)   # (the player, its pid) last started
        self._stop_said = None   # the player whose stop was said
        globalLogBeginner.beginLoggingTo([self._twisted_event], redirectStandardIO=False)

    @property
    def session(self):
        return self.rx.session

    def _twisted_event(self, event):
        failure = event.get("log_failure")
        if failure is not None:
            self.errors += 1
            self.lines.append("Error in the plug-in: %s: %s" % (failure.type.__name__, failure.getErrorMessage()))
        elif event.get("log_level") in (LogLevel.error, LogLevel.critical):
            self.errors += 1
            self.lines.append("Error: %s" % formatEvent(event))

    def news(self, seen):
        """(the lines said after the first `seen`, the reader's new place)."""
        self._collect()
        return self.lines[seen:], len(self.lines)

    def _collect(self):
        log = self.rx.log_lines()
        for line in log[self._log_seen:]:
            self.lines.append("Plug-in log: %s" % line)
            plain = self.explain(line)
            if plain:
                self.lines.append(PLAIN + plain)
        self._log_seen = len(log)
        for message in self.rx.messages[self._messages_seen:]:
            self.lines.append(RECEIVER + message)
        self._messages_seen = len(self.rx.messages)
        self.errors += len(self.rx.crashes) - self._crashes_seen
        self._crashes_seen = len(self.rx.crashes)
        self._player_started()
        self._player_stopped()

    def _player_started(self):
        """The player this receiver started, as its pid file names it."""
        pid = audioplayer.recordedPid()
        if pid is None or pid in self._players_seen or pid not in processes.descendants():
            return
        self._players_seen.add(pid)
        self._player_pid = (audioplayer.current, pid)
        self.lines.append("%s (pid %d in %s): %s"
                          % (STARTED, pid, audioplayer.PID_FILE, processes.command_line(pid) or "?"))

    def _player_stopped(self):
        player = audioplayer.current
        if player is not None and not player.playing and player is not self._stop_said:
            self._stop_said = player
            self.lines.append("%s: %s" % (STOPPED, player.line()))

    def player_state(self):
        """The channel audio as the receiver shows it, with the player's
        pid while it plays; "" before the first start."""
        player = audioplayer.current
        if player is None:
            return ""
        started, pid = self._player_pid
        if player.playing and started is player:
            return "%s (pid %d)" % (player.line(), pid)
        return player.line()

    def portal_seen(self):
        """The agents the portal saw in the newest request."""
        if self.portal is None:
            return "Not known: the plug-in asks a real portal."
        return self.portal.agents_seen() or "No request yet."

    def press(self, name):
        """Presses one remote key (an exception escaping the plug-in is a
        crash of the receiver's GUI, which the receiver reports)."""
        self.rx.press(REMOTE[name])

    def plugin_closed(self):
        """True when the plug-in's screens were left for the receiver's
        own: its TV screen not showing a crash, or the plug-in list that
        started the plug-in."""
        current = self.session.current
        if isinstance(current, TVScreen):
            return not current.crashed
        return current is None or (isinstance(current, PluginBrowser) and current.started)

    def pump(self, seconds=0.02):
        if self.interrupt is not None:
            raise self.interrupt
        reactor.iterate(seconds)
        processes.reap_ended()

    def run_for(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump(min(0.05, max(0.0, deadline - time.monotonic())))

    def settle(self):
        """Runs the reactor until no portal request is in flight and the
        screen has not changed for a moment; False when it gave up."""
        start = time.monotonic()
        state, since = None, start
        while True:
            self.pump()
            now = time.monotonic()
            current = render.screen_state(self.session)
            if current != state:
                state, since = current, now
            if self.pending.count == 0 and now - since >= self.SETTLE_QUIET:
                return True
            if now - start >= self.SETTLE_LIMIT:
                return False

    def close_all(self):
        """Closes the open screens from the top, so their close hooks run."""
        while self.session.dialogs:
            screen = self.session.current
            try:
                screen.close()
            except Exception as e:
                self.errors += 1
                self.lines.append("Error while closing %r: %s: %s" % (screen, type(e).__name__, e))
                if self.session.current is screen:
                    self.session.dialogs.pop()
