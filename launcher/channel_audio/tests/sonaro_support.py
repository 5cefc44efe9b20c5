"""Helpers of the channel-audio tests: the processes a test starts, the
player's process id file and a stand-in player that records its arguments."""
import ctypes
import os
import signal
import time

PID_FILE = "/tmp/.sonaro.pid"
PR_SET_CHILD_SUBREAPER = 36

# Records its arguments, each ended by a NUL, then plays on until it is
# stopped or the record is deleted.
RECORDING_PLAYER = """#!/bin/sh
printf '%s\\0' "$@" > "{argv}.part"
mv "{argv}.part" "{argv}"
while [ -e "{argv}" ]; do sleep 0.1; done
"""


def adopt_orphans():
    """Makes this process the reaper of its orphaned descendants, so that a
    player whose shell died is still found (and stopped) at the end."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def comm(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().rstrip("\n")
    except OSError:
        return None


def parent(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            stat = f.read()
    except OSError:
        return None
    return int(stat[stat.rfind(")") + 2:].split()[1])


def alive(pid):
    """True while the process runs (a zombie does not)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            stat = f.read()
    except OSError:
        return False
    return stat[stat.rfind(")") + 2] != "Z"


def descendants(root):
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            ppid = parent(int(name))
            if ppid is not None:
                parents[int(name)] = ppid
    found, frontier = [], [root]
    while frontier:
        pid = frontier.pop()
        children = [child for child, ppid in parents.items() if ppid == pid]
        found += children
        frontier += children
    return found


def players(root=None):
    """The running aurivox processes under `root` (this process)."""
    return [pid for pid in descendants(root or os.getpid()) if comm(pid) == "aurivox" and alive(pid)]


def stop_descendants():
    """Kills and reaps every process this one started, orphans included."""
    for _ in range(50):
        pids = descendants(os.getpid())
        if not pids:
            return
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
        except ChildProcessError:
            pass
        time.sleep(0.05)


def recorded_args(path):
    """The arguments the stand-in player was started with."""
    return path.read_bytes().decode().split("\0")[:-1]


def recorded_pid():
    with open(PID_FILE) as f:
        return int(f.read())
