# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs the five workloads on the extension and on its plain-Python
rendering, side by side in one process on the do-nothing receiver.

    measure.py time [REPEATS]      thread CPU time, best of REPEATS
    measure.py callgrind MARKS.so  instruction counts (run under callgrind
                                   with --collect-atstart=no; MARKS.so
                                   switches collection on around each run)

Prints one line per workload and implementation: name, implementation and
the measured value. The garbage collector is run before each measured run
and kept off during it: when a collection falls depends on what ran before,
and its cost (about a third of a run on 3.13) is not the implementation's.
"""
import contextlib
import ctypes
import gc
import json
import sys
import time

import null_host

null_host.install()
import Launcher  # noqa: E402
import plain  # noqa: E402

REPEAT = 100  # calls per workload run, except the 1000 moves
TOKEN_REPLY = json.dumps({"js": {"token": "1F2E3D4C5B6A79880716253443526170"}}).encode()
PROFILE_REPLY = json.dumps({"js": {"id": "1", "name": "box", "status": 0}}).encode()
ACCOUNT_REPLY = json.dumps({"js": {"mac": null_host.MAC, "phone": "2027-06-30 23:59:59"}}).encode()
CHANNEL_REPLY = json.dumps({"js": {"id": "101", "cmd": "ffmpeg http://127.0.0.1:8780/stream/101.wav"}}).encode()


def construct(impl, session):
    screen_class = impl.VexiloLauncher
    return lambda: [screen_class(session) for _ in range(REPEAT)]


def active_box(impl, session):
    screen = impl.VexiloLauncher(session)
    return lambda: [screen.activeBox() for _ in range(REPEAT)]


def moves(impl, session):
    screen = impl.VexiloLauncher(session)
    keys = [screen.keyRight, screen.keyDown, screen.keyLeft, screen.keyUp] * 250
    return lambda: [key() for key in keys]


def account_chain(impl, session):
    screen_class = impl.AccountInfo

    def run():
        for _ in range(REPEAT):
            screen = screen_class(session)
            screen.getToken()
            screen.parseToken(TOKEN_REPLY)
            screen.emptyCall(PROFILE_REPLY)
            screen.checkIFvalide(ACCOUNT_REPLY)
    return run


def play_url(impl, session):
    screen = impl.VexiloSonaro(session)
    return lambda: [screen.playURL(CHANNEL_REPLY) for _ in range(REPEAT)]


WORKLOADS = [("construct menu (x%d)" % REPEAT, construct),
             ("activeBox, 7 entries (x%d)" % REPEAT, active_box),
             ("1000 moves", moves),
             ("AccountInfo + 3 replies (x%d)" % REPEAT, account_chain),
             ("playURL (x%d)" % REPEAT, play_url)]
IMPLEMENTATIONS = [("module", Launcher), ("python", plain)]


def same_skin(session):
    """Both render the same menu: a check that the rendering is faithful."""
    assert Launcher.VexiloLauncher(session).skin == plain.VexiloLauncher(session).skin


@contextlib.contextmanager
def collector_off():
    gc.collect()
    gc.disable()
    try:
        yield
    finally:
        gc.enable()


def by_time(repeats):
    session = null_host.Session()
    same_skin(session)
    for name, workload in WORKLOADS:
        runs = {impl: workload(module, session) for impl, module in IMPLEMENTATIONS}
        best = {impl: float("inf") for impl in runs}
        for _ in range(repeats):
            for impl, run in runs.items():
                with collector_off():
                    start = time.thread_time_ns()
                    run()
                    best[impl] = min(best[impl], time.thread_time_ns() - start)
        for impl in runs:
            print("%s\t%s\t%d" % (name, impl, best[impl]))


def by_instructions(marks):
    marks = ctypes.CDLL(marks)
    session = null_host.Session()
    same_skin(session)
    for name, workload in WORKLOADS:
        for impl, module in IMPLEMENTATIONS:
            run = workload(module, session)
            run()  # warm
            with collector_off():
                marks.bench_begin()
                run()
                marks.bench_end(("%s\t%s" % (name, impl)).encode())


if __name__ == "__main__":
    if sys.argv[1] == "time":
        by_time(int(sys.argv[2]) if len(sys.argv) > 2 else 7)
    else:
        by_instructions(sys.argv[2])
