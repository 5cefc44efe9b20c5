# SPDX-License-Identifier: GPL-2.0-or-later
"""What /proc says about processes: parents, children, names, command
lines and whether a process still runs; and collecting ended children.
The receiver's player control, the main command and the tests read
processes only through here."""
import ctypes
import os

from twisted.internet import process

PR_SET_CHILD_SUBREAPER = 36   # <linux/prctl.h>


def _stat_fields(pid):
    """The fields of /proc/PID/stat after the command name (state first),
    or None when the process is gone."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            stat = f.read()
    except OSError:
        return None
    # the command name (in parentheses) may hold spaces and parentheses
    return stat[stat.rfind(b")") + 2:].split()


def parent(pid):
    fields = _stat_fields(pid)
    return int(fields[1]) if fields and len(fields) > 1 else None


def _parents():
    """{pid: parent pid} of every process that can be read."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            ppid = parent(int(entry))
            if ppid is not None:
                parents[int(entry)] = ppid
    return parents


def children(pid):
    return [p for p, ppid in _parents().items() if ppid == pid]


def descendants(pid=None):
    """Every living process below `pid` (default: this one), parents first."""
    pid = os.getpid() if pid is None else pid
    parents = _parents()
    found, frontier = [], [pid]
    while frontier:
        below = [p for p, ppid in parents.items() if ppid in frontier]
        found.extend(below)
        frontier = below
    return found


def started_by(pid, ancestor=None):
    """True when `pid` is `ancestor` (default: this process) or descends
    from it."""
    ancestor = os.getpid() if ancestor is None else ancestor
    seen = set()
    while pid and pid not in seen:
        if pid == ancestor:
            return True
        seen.add(pid)
        pid = parent(pid)
    return False


def name(pid):
    """The process's command name, or None when it is gone."""
    try:
        with open("/proc/%d/comm" % pid, encoding="utf-8", errors="replace") as f:
            return f.read().rstrip("\n")
    except OSError:
        return None


def command_line(pid):
    """The process's arguments joined by spaces ("" when it is gone)."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return b" ".join(a for a in f.read().split(b"\0") if a).decode("utf-8", "replace")
    except OSError:
        return ""


def alive(pid):
    """True while the process runs (a zombie does not)."""
    fields = _stat_fields(pid)
    return bool(fields) and fields[0] != b"Z"


def present(pid):
    """True until the process has ended and been collected."""
    return _stat_fields(pid) is not None


def adopt_orphans():
    """Makes this process the parent of its descendants whose own parent
    ends (instead of the system's first process), so that it collects them."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def reap_ended():
    """Collects this process's ended children: those Twisted started through
    Twisted, so that their protocols hear of the end; any other (an adopted
    orphan, a child of a stopped reactor) here. One of Twisted's that ends
    meanwhile is left for the next call."""
    process.reapAllProcesses()
    while True:
        try:
            ended = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOHANG | os.WNOWAIT)
        except ChildProcessError:
            return
        if ended is None or ended.si_pid in process.reapProcessHandlers:
            return
        os.waitpid(ended.si_pid, 0)
