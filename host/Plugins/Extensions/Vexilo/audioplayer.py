"""The channel-audio player the Sonaro screen starts, found again through
its process id file so that it can be stopped.

The file holds the id of the process the console container started: the
shell running the player's command line, or the player itself when the
shell replaced itself with it. Only processes named "aurivox" that this
receiver started are stopped, so a stale file naming some other process,
or the player of another receiver sharing /tmp, is left alone."""
import os
import signal

PLAYER = "aurivox"
PID_FILE = "/tmp/.sonaro.pid"


def _comm(pid):
    try:
        with open("/proc/%d/comm" % pid, encoding="utf-8", errors="replace") as f:
            return f.read().rstrip("\n")
    except OSError:
        return None


def _parent(pid):
    try:
        with open("/proc/%d/stat" % pid, encoding="utf-8", errors="replace") as f:
            stat = f.read()
    except OSError:
        return None
    # pid (comm) state ppid ...; comm may hold spaces and parentheses.
    fields = stat[stat.rfind(")") + 2:].split()
    return int(fields[1]) if len(fields) > 1 else None


def _children(pid):
    return [int(name) for name in os.listdir("/proc") if name.isdigit() and _parent(int(name)) == pid]


def _startedHere(pid):
    """True when the process descends from this receiver's process."""
    seen = set()
    while pid and pid not in seen:
        if pid == os.getpid():
            return True
        seen.add(pid)
        pid = _parent(pid)
    return False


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
    if pid is None or pid <= 1 or not _startedHere(pid):
        return []
    return [p for p in [pid] + _children(pid) if _comm(p) == PLAYER]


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
