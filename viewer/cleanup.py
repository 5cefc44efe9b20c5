# SPDX-License-Identifier: GPL-2.0-or-later
"""Ending a run: every process it started is stopped, and what it left in
the plug-in's fixed paths is removed."""
import os
import shutil
import signal
import time

from Plugins.Extensions.Vexilo.fixed_paths import TMP_DIR
from receiver import processes


def stop_started(grace=2.0):
    """Ends every process this one started (and theirs): SIGTERM, then
    SIGKILL for whatever still runs after `grace` seconds; and collects
    them all, those whose parent ended first too. Returns their names,
    parents first."""
    processes.adopt_orphans()
    pids = processes.descendants()
    names = [processes.name(pid) or "?" for pid in pids]
    for pid in pids:
        _signal(pid, signal.SIGTERM)
    _collect(pids, processes.alive, grace)
    for pid in pids:
        if processes.alive(pid):
            _signal(pid, signal.SIGKILL)
    _collect(pids, processes.present, grace)
    return names


def _collect(pids, waiting, seconds):
    """Collects ended children until no process of `pids` is `waiting`, or
    for `seconds` at most."""
    deadline = time.monotonic() + seconds
    while True:
        processes.reap_ended()
        if not any(waiting(p) for p in pids) or time.monotonic() > deadline:
            return
        time.sleep(0.05)


def _signal(pid, sig):
    try:
        os.kill(pid, sig)
    except (ProcessLookupError, PermissionError):
        pass


def remove_fixed_paths(pid_file):
    """Removes the player's pid file and the menu's folder; called only by
    the run that has /tmp to itself or holds it."""
    try:
        os.unlink(pid_file)
    except FileNotFoundError:
        pass
    shutil.rmtree(TMP_DIR, ignore_errors=True)
