# SPDX-License-Identifier: GPL-2.0-or-later
"""Many short HTTP streams played while every CPU is kept busy.

On a busy receiver the buffering messages of a short stream can reach the
bus loop after the preroll but before GStreamer has taken the pipeline on to
PLAYING; a pause asked for then is left pending, and unless the player
finishes it the stream never ends. That moment is rare (about one run in two
hundred here), so the test plays many runs; every one must end with
"End-Of-Stream reached.".
"""
import subprocess

import aurivox_harness as h

RUNS = 240          # at most this many player runs ...
BUDGET = 50         # ... and none started after this many seconds
PLAYERS = 4         # players running at the same time
HANG_TIMEOUT = 30   # a run of a 0.5 s stream that takes this long has hung
COMMANDS = (["-itv", "fakesink"], ["-mx5", "fakesink"])


def fault(outcome):
    """What was wrong with one run, or None."""
    if isinstance(outcome, subprocess.TimeoutExpired):
        return b"(did not end) " + (outcome.stdout or b"")[-200:]
    if (outcome.returncode, outcome.stderr) != (0, b"") or \
            not outcome.stdout.endswith(b"End-Of-Stream reached.\n"):
        return b"(ended badly) " + outcome.stdout[-200:] + outcome.stderr[-200:]
    return None


def test_short_streams_always_end_on_a_busy_machine(proxy, env):
    player_env = env(http_proxy=proxy.url)
    h.run(COMMANDS[0], player_env)  # the plug-in registry is ready before the load starts

    outcomes = h.runs_on_a_busy_machine(COMMANDS, player_env, RUNS, BUDGET, PLAYERS, HANG_TIMEOUT)

    faults = [f for f in map(fault, outcomes) if f]
    assert outcomes, "no run started"
    assert not faults, f"{len(faults)} of {len(outcomes)} runs: {faults[:3]}"
