# SPDX-License-Identifier: GPL-2.0-or-later
"""The channel-audio player the Sonaro screen starts: its process id file,
stopping it through that file, and what the receiver shows about it.

The file holds the id of the process the console container started: the
shell running the player's command line, or the player itself when the
shell replaced itself with it. Only processes named "aurivox" that this
receiver started are stopped, so a stale file naming some other process,
or the player of another receiver sharing /tmp, is left alone.

The receiver keeps the last player it started in `current`, with the
container that runs it, so that closing the channel screen neither stops
the player nor loses its end. It shows the player on its channel screens
as one line: "Playing: CHANNEL", then "Stopped: CHANNEL" after the green
key or when the player ends, with the player's failure lines (its
standard error) after it."""
import errno
import os
import signal

from Plugins.Extensions.Vexilo.fixed_paths import PID_FILE
from receiver import processes

PLAYER = "aurivox"


def recordedPid(path=PID_FILE):
    """The process id the file holds, or None."""
    try:
        with open(path, encoding="utf-8") as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def playerProcesses(path=PID_FILE):
    """The running players the file records: the recorded process, when
    this receiver started it, and its children, those that are an aurivox."""
    pid = recordedPid(path)
    if pid is None or pid <= 1 or not processes.started_by(pid):
        return []
    return [p for p in [pid] + processes.children(pid) if processes.name(p) == PLAYER]


def stopRecordedPlayer(path=PID_FILE):
    """Stops the players the file records; returns their process ids."""
    stopped = []
    for pid in playerProcesses(path):
        try:
            os.kill(pid, signal.SIGTERM)
            stopped.append(pid)
        except ProcessLookupError:
            pass
    return stopped


def writePid(path, mode, pid):
    """Writes "PID\\n" to `path` opened with `mode` ("w" or "a"), never
    through a link: a symbolic link there (dangling or not) is replaced by
    the file, and what it points to is left as it is."""
    flags = os.O_WRONLY | os.O_CREAT | os.O_NOFOLLOW | os.O_CLOEXEC
    flags |= os.O_APPEND if mode.startswith("a") else os.O_TRUNC
    try:
        fd = os.open(path, flags, 0o644)
    except OSError as e:
        if e.errno != errno.ELOOP:
            raise
        os.unlink(path)
        fd = os.open(path, flags | os.O_EXCL, 0o644)
    with os.fdopen(fd, "w") as f:
        f.write("%d\n" % pid)


class Player:
    """One start of the player: the channel it plays, the container that
    runs it, whether it still plays, and the failure lines it printed."""

    def __init__(self, channel, container):
        self.channel = channel
        self.container = container
        self.playing = True
        self.failures = []
        self._partial = b""

    def line(self):
        text = "%s: %s" % ("Playing" if self.playing else "Stopped", self.channel)
        if self.failures:
            text += " - " + " ".join(self.failures)
        return text

    def _stderr(self, data):
        lines = (self._partial + data).split(b"\n")
        self._partial = lines.pop()
        new = [t for t in (l.decode("utf-8", "replace").strip() for l in lines) if t]
        if new:
            self.failures.extend(new)
            _changed()

    def _ended(self, status):
        if self._partial.strip():
            self.failures.append(self._partial.decode("utf-8", "replace").strip())
            self._partial = b""
        self.stop()

    def stop(self):
        if self.playing:
            self.playing = False
            _changed()


current = None      # the last Player started, or None
watchers = []       # called with no arguments whenever `current` changes


def _changed():
    for watcher in list(watchers):
        watcher()


def started(channel, container):
    """Records the player `container` runs as the one playing `channel`."""
    global current
    if current is not None:
        current.stop()
    current = Player(channel, container)
    container.stderrAvail.append(current._stderr)
    container.appClosed.append(current._ended)
    _changed()
    return current


def stopped():
    """The green key: the player is shown as stopped."""
    if current is not None:
        current.stop()


def line():
    """The player line the receiver shows ("" before any start)."""
    return current.line() if current is not None else ""
