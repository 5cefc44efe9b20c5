"""Drives a booted receiver as a viewer would: presses remote keys, lets
the reactor run until the screen has settled, takes pictures, and
collects what went wrong in plain words."""
import time

from twisted.internet import process, reactor
from twisted.logger import LogLevel, formatEvent, globalLogBeginner

from Plugins.Extensions.Vexilo.audioplayer import PID_FILE
from receiver import processes, render
from viewer.keys import REMOTE


class Driver:
    """`messages` collects lines for the viewer: the plug-in's log lines
    and the errors the plug-in raised, in the order they happened;
    `errors` counts those errors."""

    SETTLE_QUIET = 0.3    # the screen must stay unchanged this long
    SETTLE_LIMIT = 15.0   # and a portal this slow is given up on

    def __init__(self, rx, pending):
        self.rx = rx
        self.pending = pending
        self.messages = []
        self.errors = 0
        self.interrupt = None   # an exception the next pump raises
        self._log_seen = 0
        self._players_seen = set()
        globalLogBeginner.beginLoggingTo([self._twisted_event], redirectStandardIO=False)

    @property
    def session(self):
        return self.rx.session

    def _twisted_event(self, event):
        failure = event.get("log_failure")
        if failure is not None:
            self.errors += 1
            self.messages.append("Error in the plug-in: %s: %s"
                                 % (failure.type.__name__, failure.getErrorMessage()))
        elif event.get("log_level") in (LogLevel.error, LogLevel.critical):
            self.errors += 1
            self.messages.append("Error: %s" % formatEvent(event))

    def take_messages(self):
        """New plug-in log lines, errors and started players since the
        last call."""
        lines = self.rx.log_lines()
        new = ["Plug-in log: %s" % line for line in lines[self._log_seen:]]
        self._log_seen = len(lines)
        new += self._new_players()
        new, self.messages = self.messages + new, []
        return new

    def _new_players(self):
        """The player this receiver started, as its pid file names it."""
        try:
            with open(PID_FILE) as f:
                pid = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            return []
        if pid in self._players_seen or pid not in processes.descendants():
            return []
        self._players_seen.add(pid)
        return ["Player started (pid %d in %s): %s" % (pid, PID_FILE, processes.command_line(pid) or "?")]

    def press(self, name):
        """Presses one remote key; an exception the plug-in raises is
        reported, as the receiver would show it, and the run goes on."""
        try:
            self.rx.press(REMOTE[name])
        except Exception as e:  # the plug-in's failure, not ours
            self.errors += 1
            self.messages.append("Error in the plug-in (key %s): %s: %s" % (name, type(e).__name__, e))

    def pump(self, seconds=0.02):
        if self.interrupt is not None:
            raise self.interrupt
        reactor.iterate(seconds)
        process.reapAllProcesses()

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
                self.messages.append("Error while closing %r: %s: %s" % (screen, type(e).__name__, e))
                if self.session.current is screen:
                    self.session.dialogs.pop()
