# SPDX-License-Identifier: GPL-2.0-or-later
"""A second start of the main command: the time from `bash tools/run.sh`
to its first screen (the live view's first event that carries a picture
of the receiver's screen), against the build check alone (tools/build.sh with
nothing to build) and the command's own part (python3 -m viewer, with
everything installed and built).

One run first makes sure everything is installed and built; then each
measure is taken RUNS times and its best and median are printed. The
machine is shared, so the median moves with its load (printed too)."""
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("VEXILO_BUILD_DIR", os.path.join(ROOT, "build"))
POLL = 0.005


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def first_screen(argv, env=None):
    """Seconds from starting `argv` (with --view-port PORT added) until
    its live view sends a picture; the command then ends by itself."""
    port = free_port()
    start = time.monotonic()
    process = subprocess.Popen(argv + ["--view-port", str(port)], cwd=ROOT, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    while not _picture_sent(port):
        if process.poll() is not None:
            raise SystemExit("%s ended without a first screen" % " ".join(argv))
        time.sleep(POLL)
    seconds = time.monotonic() - start
    process.wait()
    return seconds


def _picture_sent(port):
    """Waits on the live view's events for one with a picture; False when
    the view does not answer (yet) or ends first."""
    try:
        with urllib.request.urlopen("http://127.0.0.1:%d/events" % port, timeout=30) as events:
            for line in events:
                if line.startswith(b"data: ") and b'"picture"' in line:
                    return True
    except (urllib.error.URLError, ConnectionError):
        pass
    return False


def run_command(out):
    return first_screen(["bash", "tools/run.sh", "--port", "0", "--out", out, "--keys", ""])


def own_part(out):
    env = dict(os.environ, PYTHONPATH="%s/host:%s" % (ROOT, ROOT), PYTHONDONTWRITEBYTECODE="1",
               VEXILO_LIB=os.path.join(BUILD, "lib"), VEXILO_BIN=os.path.join(BUILD, "bin"))
    return first_screen([sys.executable, "-m", "viewer", "--port", "0", "--out", out, "--keys", ""], env)


def build_check(out):
    start = time.monotonic()
    subprocess.run(["bash", "tools/build.sh"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def main(argv):
    runs = int(argv[1]) if len(argv) > 1 else 5
    measures = [("bash tools/run.sh to the first screen", run_command),
                ("the build check alone (tools/build.sh)", build_check),
                ("python3 -m viewer to the first screen", own_part)]
    results = {}
    with tempfile.TemporaryDirectory() as out:
        run_command(out)   # installs and builds what is missing: the first start
        for name, measure in measures:
            results[name] = [measure(out) for _ in range(runs)]
    print("A second start, %d runs each (load average %.1f):" % (runs, os.getloadavg()[0]))
    for name, times in results.items():
        print("  %-42s best %5.2f s   median %5.2f s" % (name, min(times), statistics.median(times)))
    start, check = (results[name] for name, _ in measures[:2])
    print("  %-42s best %5.2f s   median %5.2f s" % ("the start beyond the build check", min(start) - min(check),
                                                    statistics.median(start) - statistics.median(check)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
