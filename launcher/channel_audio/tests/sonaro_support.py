# SPDX-License-Identifier: GPL-2.0-or-later
"""Helpers of the channel-audio tests: the processes a test starts, the
player's process id file and a stand-in player that records its arguments."""
import ctypes
import os
import signal
import time

from receiver.processes import alive, descendants, reap_ended

from launcher.testing.fixed_paths import PID_FILE
PR_SET_CHILD_SUBREAPER = 36
CLONE_NEWNS = 0x00020000
MS_BIND, MS_REC, MS_PRIVATE = 0x1000, 0x4000, 0x40000
MNT_DETACH = 2

_libc = ctypes.CDLL(None, use_errno=True)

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
    _libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def private_pid_file(own):
    """Mounts the file `own` over /tmp/.sonaro.pid for this process and
    what it starts (a mount namespace of its own), so that neither the
    machine's file nor other receivers' tests see this test's players.
    Returns the undo, or None when mounting is not permitted."""
    if _libc.unshare(CLONE_NEWNS) != 0:
        return None
    if _libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        return None
    made = not os.path.exists(PID_FILE)
    open(PID_FILE, "a").close()
    own.touch()
    if _libc.mount(os.fsencode(own), os.fsencode(PID_FILE), None, MS_BIND, None) != 0:
        raise OSError(ctypes.get_errno(), "cannot mount %s over %s" % (own, PID_FILE))

    def undo():
        _libc.umount2(os.fsencode(PID_FILE), MNT_DETACH)
        if made and os.path.getsize(PID_FILE) == 0:
            os.unlink(PID_FILE)
    return undo


def shared_pid_file():
    """Where a private file cannot be mounted: the machine's file, moved
    aside for the test and put back afterwards."""
    try:
        with open(PID_FILE, "rb") as f:
            saved = f.read()
        os.unlink(PID_FILE)
    except FileNotFoundError:
        saved = None

    def undo():
        if os.path.exists(PID_FILE):
            os.unlink(PID_FILE)
        if saved is not None:
            with open(PID_FILE, "wb") as f:
                f.write(saved)
    return undo


def comm(pid):
    if pid is None:
        return None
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


def players(root=None):
    """The running aurivox processes under `root` (this process), not
    counting a player's own short-lived forks (which carry its name until
    they run something else)."""
    return [pid for pid in descendants(root or os.getpid())
            if comm(pid) == "aurivox" and comm(parent(pid)) != "aurivox" and alive(pid)]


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
        reap_ended()
        time.sleep(0.05)


def recorded_args(path):
    """The arguments the stand-in player was started with."""
    return path.read_bytes().decode().split("\0")[:-1]


def recorded_pid():
    with open(PID_FILE) as f:
        return int(f.read())
