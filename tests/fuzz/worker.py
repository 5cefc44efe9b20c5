# SPDX-License-Identifier: GPL-2.0-or-later
"""The child process of the fuzzer: boots the simulated receiver, imports
the extension and runs calls START..STOP-1 of a seed, each made from its
own random generator. Before each call it reports the call on REPORT_FD,
after it what was wrong, so that the parent can name the call that
crashed the process.

    worker.py SEED START STOP SCRATCH REPORT_FD [--verbose]"""
import json
import os
import random
import sys
import time
import traceback

from cases import Maker
from expected import set_tmp_dir
from hostile import MARKER
from launcher.testing.fixed_paths import PID_FILE, TMP_DIR
from watch import Watch, install_stand_in, private_tmp, take_records

seed, start, stop, scratch, report_fd = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], int(sys.argv[5])
verbose = "--verbose" in sys.argv[6:]
repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
lib_dir, bin_dir = os.environ.get("VEXILO_LIB", ""), os.environ.get("VEXILO_BIN", "")
private = private_tmp([scratch, repo] + [d for d in (lib_dir, bin_dir) if d])

standin_bin, records = os.path.join(scratch, "bin"), os.path.join(scratch, "records")
install_stand_in(standin_bin, records)
target = os.path.join(scratch, "target")
os.makedirs(target, exist_ok=True)
open(os.path.join(target, "kept"), "w").close()
log_path = os.path.join(scratch, "plugin.log")

import receiver  # noqa: E402

rx = receiver.boot(log_path=log_path)
os.environ["PATH"] = standin_bin + os.pathsep + os.environ["PATH"]  # ahead of the built player
# The stand-in player and its shell are not instrumented: they start
# without the sanitizer runtime a sanitizer build preloads here.
os.environ.pop("LD_PRELOAD", None)

import Launcher  # noqa: E402
from receiver.processes import descendants, reap_ended  # noqa: E402
from viewer.cleanup import stop_started  # noqa: E402
from receiver.session import Session  # noqa: E402
from twisted.internet import process, reactor  # noqa: E402

maker = Maker(Launcher, Session, scratch, log_path)
watch = Watch()
for folder in ("/tmp", scratch, target):
    watch.add(folder)


def report(**fields):
    os.write(report_fd, (json.dumps(fields) + "\n").encode())


def ours(path):
    """In a /tmp shared with other programs only the plug-in's own paths
    and the fuzzer's marker are watched."""
    if private or not path.startswith("/tmp/") or path.count("/") > 2:
        return True
    return path in (TMP_DIR, PID_FILE) or path.startswith(MARKER)


def wait_for_processes(deadline=10.0):
    """Runs the reactor until every process the call started has ended."""
    until = time.monotonic() + deadline
    while process.reapProcessHandlers and time.monotonic() < until:
        reactor.iterate(0.002)
        reap_ended()
    return not process.reapProcessHandlers


def recorded_pid():
    """The pid file's number, or what stood in its way."""
    try:
        with open(PID_FILE) as f:
            text = f.read()
        return int(text.split()[0])
    except (OSError, ValueError, IndexError) as e:
        return "%s: %s" % (type(e).__name__, e)


def check_starts(case, problems):
    if not wait_for_processes():
        problems.append(("process", "a started process did not end"))
        stop_started(grace=0.5)
    found = take_records(records)
    if found and case.starts == "none":
        problems.append(("process", "player started: %r" % (found,)))
    elif len(found) > 1:
        problems.append(("process", "%d players started: %r" % (len(found), found)))
    elif isinstance(case.starts, list):
        if not found and not case.unstartable:
            problems.append(("process", "no player started for %r" % (case.starts[0][:80],)))
        for parent, argv in found:
            if argv != case.starts:
                problems.append(("process", "player argv %r, expected %r" % (argv, case.starts)))
            if parent != recorded_pid():
                problems.append(("process", "player's shell %d, pid file %r" % (parent, recorded_pid())))
    else:
        for _, argv in found:
            if len(argv) != 3:
                problems.append(("process", "player argv %r" % (argv,)))


def check_files(case, problems):
    for path, kind in watch.events():
        if not ours(path):
            continue
        if path == TMP_DIR and kind in case.tmp_dir:
            continue
        if path == PID_FILE and case.pid_file:
            continue
        if path == log_path and case.log:
            continue
        problems.append(("file", "%s %s" % (kind, path)))


def run(i):
    rng = random.Random("%s-%d" % (seed, i))
    case = maker.make(rng)
    report(i=i, call=case.describe()[:400])
    watch.events()
    problems = []
    try:
        case.call()
    except Exception as e:  # noqa: BLE001 - every escape is judged below
        escaped = e
        if verbose:
            traceback.print_exc()
    else:
        escaped = None
    what = "%s: %s" % (type(escaped).__name__, str(escaped)[:200]) if escaped else "returned"
    if isinstance(escaped, SystemError):
        problems.append(("lost", what))
    elif case.expect_type_error is not None:
        if not isinstance(escaped, TypeError):
            problems.append(("binding", "%s; the interpreter: TypeError: %s" % (what, case.expect_type_error)))
        elif str(escaped) != case.expect_type_error:
            problems.append(("binding", "%s; the interpreter: %s" % (what, case.expect_type_error)))
    elif escaped is not None and case.may_raise is not None and not case.may_raise(escaped):
        problems.append(("escape", what))
    if case.check is not None and escaped is None:
        wrong = case.check()
        if wrong:
            problems.append(("outcome", wrong))
    elif case.check is not None and isinstance(escaped, OverflowError):
        problems.append(("outcome", what))  # a Python integer is never too large
    check_starts(case, problems)
    check_files(case, problems)
    maker.restore()
    watch.events()
    del case, escaped
    report(i=i, problems=problems, what=what if verbose else None)


for i in range(start, stop):
    try:
        run(i)
    except BaseException:
        # The fuzzer's own fault, not the plug-in's: stop with its traceback.
        report(fuzzer=traceback.format_exc(), i=i)
        os._exit(2)
set_tmp_dir(None, scratch)
leftover = descendants()
if leftover:
    stop_started(grace=0.5)
report(done=True, private=private, leftover=len(leftover))
