# SPDX-License-Identifier: GPL-2.0-or-later
"""Seeded fuzzing of the extension's methods in the simulated receiver.

    fuzz.py [--calls N] [--seed S] [--jobs J] [--python PATH] [--only I]

Runs calls 0..N-1 of seed S (default: a new one, printed) in child
processes (worker.py) under PATH (default python3.11-dbg, whose checks
abort on a misused interpreter call). A child that dies is reported with
the seed and the call it was running, and a new child goes on after that
call. Fails on a crash or abort, an error escaping where the method
catches it, an error replaced by SystemError, a wrong binding error, and
any file or process event the call should not cause. --only I runs call I
alone and prints its traceback."""
import argparse
import concurrent.futures
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path[:0] = [HERE, REPO, os.path.join(REPO, "host")]  # the plug-in's fixed paths are the receiver's
from hostile import MARKER  # noqa: E402
from launcher.testing.fixed_paths import PID_FILE, TMP_DIR  # noqa: E402
HANG_SECONDS = 120
# What makes a call fail, as the summary counts calls.
FATAL = {"crash": "crashes or aborts", "escape": "errors escaping a handler", "lost": "errors lost (SystemError)",
         "binding": "wrong binding errors", "outcome": "wrong outcomes", "process": "unexpected process events",
         "file": "unexpected file events"}


def default_python():
    return shutil.which("python3.11-dbg") or sys.executable


def worker_env():
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([os.path.join(REPO, "host"), REPO])
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    env.setdefault("VEXILO_LIB", os.path.join(REPO, "build", "lib"))
    env.setdefault("VEXILO_BIN", os.path.join(REPO, "build", "bin"))
    return env


def reports(fd):
    """The worker's reports as they come; None when none came for
    HANG_SECONDS."""
    pending = b""
    while True:
        if not select.select([fd], [], [], HANG_SECONDS)[0]:
            yield None
            return
        data = os.read(fd, 65536)
        if not data:
            return
        *lines, pending = (pending + data).split(b"\n")
        for line in lines:
            yield json.loads(line)


def run_range(python, seed, start, stop, scratch, verbose, on_result):
    """Runs calls start..stop-1 in as many children as crashes need; calls
    on_result(i, call, problems, what) for each call. Each range has a
    scratch folder of its own."""
    scratch = os.path.join(scratch, "from-%d" % start)
    os.makedirs(os.path.join(scratch, "stderr"))
    while start < stop:
        read_end, write_end = os.pipe()
        err_path = os.path.join(scratch, "stderr", "%d" % start)  # a folder the worker does not watch
        with open(err_path, "wb") as err:
            child = subprocess.Popen(
                [python, "-W", "ignore", os.path.join(HERE, "worker.py"), seed, str(start), str(stop), scratch,
                 str(write_end)] + (["--verbose"] if verbose else []),
                pass_fds=[write_end], stderr=None if verbose else err, env=worker_env(), cwd=scratch,
                start_new_session=True)
        os.close(write_end)
        current, call, done, hung = None, None, False, False
        for fields in reports(read_end):
            if fields is None:  # a call that never returns is killed and reported like a crash
                os.killpg(child.pid, signal.SIGKILL)
                hung = True
                break
            if "call" in fields:
                current, call = fields["i"], fields["call"]
            elif "problems" in fields:
                on_result(current, call, fields["problems"], fields.get("what"))
                current = None
            elif "fuzzer" in fields:
                child.kill()
                raise SystemExit("fuzz: the fuzzer itself failed at call %s (seed %s):\n%s"
                                 % (fields["i"], seed, fields["fuzzer"]))
            elif fields.get("done"):
                done = fields
        os.close(read_end)
        status = child.wait()
        try:
            os.killpg(child.pid, signal.SIGKILL)  # what a dead or killed child started
        except ProcessLookupError:
            pass
        if current is None and done:
            if done["leftover"]:
                on_result(stop - 1, "after the last call", [("process", "%d processes left" % done["leftover"])],
                          None)
            return done
        with open(err_path, "rb") as f:
            tail = f.read()[-1500:].decode("utf-8", "replace").strip()
        if current is None:
            raise SystemExit("fuzz: the worker failed before its first call (status %d):\n%s" % (status, tail))
        why = "no answer within %d s" % HANG_SECONDS if hung else "status %d" % status
        on_result(current, call, [("crash", "%s\n%s" % (why, tail))], None)
        start = current + 1
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--calls", type=int, default=int(os.environ.get("VEXILO_FUZZ_CALLS", 2000)))
    parser.add_argument("--seed", default=os.environ.get("VEXILO_FUZZ_SEED") or str(random.SystemRandom().randrange(10 ** 9)))
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--python", default=os.environ.get("VEXILO_FUZZ_PYTHON") or default_python())
    parser.add_argument("--first", type=int, default=0, help="first call number (to resume a run)")
    parser.add_argument("--only", type=int)
    parser.add_argument("--show", type=int, default=5, help="examples shown per kind of failure")
    args = parser.parse_args()

    first, last = (args.only, args.only + 1) if args.only is not None else (args.first, args.calls)
    print("fuzz: seed %s, calls %d..%d, %s" % (args.seed, first, last - 1, args.python), flush=True)
    scratch = tempfile.mkdtemp(prefix="vexilo-fuzz-")
    # Where the calls share the machine's /tmp they leave the plug-in's
    # fixed paths behind, also when a child died.
    fixed = [path for path in (PID_FILE, TMP_DIR, MARKER) if not os.path.lexists(path)]
    counts, shown, ran = {}, {}, []
    began = time.monotonic()

    def on_result(i, call, problems, what):
        ran.append(i)
        if args.only is not None:
            print("call %d: %s\n  -> %s" % (i, call, what))
        texts = {}
        for kind, text in problems:
            texts.setdefault(kind, []).append(text)
        for kind, found in texts.items():
            counts[kind] = counts.get(kind, 0) + 1
            if shown.get(kind, 0) < args.show:
                shown[kind] = shown.get(kind, 0) + 1
                print("%s in call %d (seed %s): %s\n  %s\n  again: /usr/bin/python3 %s --seed %s --only %d --python %s"
                      % (kind.upper(), i, args.seed, call, "\n".join(found).replace("\n", "\n  "),
                         os.path.abspath(__file__), args.seed, i, args.python), flush=True)

    try:
        jobs = max(1, min(args.jobs, last - first))
        bounds = [first + (last - first) * j // jobs for j in range(jobs + 1)]
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            ranges = [pool.submit(run_range, args.python, args.seed, bounds[j], bounds[j + 1], scratch,
                                  args.only is not None, on_result) for j in range(jobs)]
            private = [done and done["private"] for done in (r.result() for r in ranges)]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        for path in fixed:
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path, ignore_errors=True)
            elif os.path.lexists(path):
                os.unlink(path)

    failures = sum(counts.values())
    print("fuzz: seed %s, %d calls in %.0f s, %s /tmp; %s" % (
        args.seed, len(set(ran)), time.monotonic() - began, "private" if all(private) else "shared",
        ", ".join("%d %s" % (counts.get(k, 0), FATAL[k]) for k in FATAL)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
