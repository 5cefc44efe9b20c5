"""Many short HTTP streams played while every CPU is kept busy.

On a busy receiver the buffering messages of a short stream can reach the
bus loop after the preroll but before GStreamer has taken the pipeline on to
PLAYING; a pause asked for then is left pending, and unless the player
finishes it the stream never ends. That moment is rare (about one run in two
hundred here), so the test plays many runs; every one must end with
"End-Of-Stream reached.".
"""
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

import aurivox_harness as h

RUNS = 240          # at most this many player runs ...
BUDGET = 50         # ... and none started after this many seconds
PLAYERS = 4         # players running at the same time
HANG_TIMEOUT = 30   # a run of a 0.5 s stream that takes this long has hung
COMMANDS = (["-itv", "fakesink"], ["-mx5", "fakesink"])


def busy_loops(count):
    """Processes that each keep one CPU busy until killed."""
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def test_short_streams_always_end_on_a_busy_machine(proxy, env):
    player_env = env(http_proxy=proxy.url)
    h.run(COMMANDS[0], player_env)  # the plug-in registry is ready before the load starts

    stop_at = time.monotonic() + BUDGET

    def play(i):
        if time.monotonic() > stop_at:
            return None
        try:
            result = h.run(COMMANDS[i % len(COMMANDS)], player_env, timeout=HANG_TIMEOUT)
        except subprocess.TimeoutExpired as hung:
            return b"(did not end) " + (hung.stdout or b"")[-200:]
        if (result.returncode, result.stderr) != (0, b"") or \
                not result.stdout.endswith(b"End-Of-Stream reached.\n"):
            return b"(ended badly) " + result.stdout[-200:] + result.stderr[-200:]
        return b""

    load = busy_loops(os.cpu_count() or 2)
    try:
        with ThreadPoolExecutor(PLAYERS) as pool:
            outcomes = [o for o in pool.map(play, range(RUNS)) if o is not None]
    finally:
        for process in load:
            process.kill()
            process.wait()

    faults = [o for o in outcomes if o]
    assert outcomes, "no run started"
    assert not faults, f"{len(faults)} of {len(outcomes)} runs: {faults[:3]}"
