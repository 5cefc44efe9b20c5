# SPDX-License-Identifier: GPL-2.0-or-later
"""Streams whose connection drops part way, played many times while every
CPU is kept busy.

When the connection closes or is reset before the stream's end, GStreamer
asks for the rest with a Range request; a server that answers with the whole
file again makes the source fail, with a second error close behind the
first. The player takes the pipeline down after the first; a pause the
buffering rule asked for in between is still under way then, and the second
error, arriving during the way down, could stop it at READY: GStreamer then
printed a CRITICAL for each element disposed of in that state. That moment
is rare (about one run in two hundred here), so the test plays many runs;
every one must end at once and silently.
"""
import subprocess

import pytest

import aurivox_harness as h

RUNS = 1000         # at most this many player runs ...
BUDGET = 120        # ... and none started after this many seconds
PLAYERS = 4         # players running at the same time
HANG_TIMEOUT = 30   # a failing stream that takes this long has hung
# Drops before the first preroll and after the pipeline has started playing.
DROPS = [("close", 64), ("reset", 64), ("close", 200), ("reset", 200)]
TONE_SECONDS = 10   # the stream is far longer than any drop


@pytest.fixture
def dropping_server(tmp_path):
    tone = tmp_path / "long.wav"
    h.write_tone(tone, seconds=TONE_SECONDS)
    server = h.DroppingServer(tone.read_bytes())
    yield server
    server.close()


def fault(outcome):
    """What was wrong with one run, or None. The run ends on the source's
    error: silently, without reaching the end of the stream."""
    if isinstance(outcome, subprocess.TimeoutExpired):
        return b"(did not end) " + (outcome.stdout or b"")[-200:]
    if (outcome.returncode, outcome.stderr) != (0, b"") or b"End-Of-Stream" in outcome.stdout:
        return b"(ended badly) " + outcome.stdout[-200:] + outcome.stderr[:400]
    return None


def test_dropped_streams_end_silently_on_a_busy_machine(dropping_server, env):
    player_env = env()
    commands = [[dropping_server.url(drop, kib), "fakesink"] for drop, kib in DROPS]
    h.run(commands[0], player_env)  # the plug-in registry is ready before the load starts
    dropping_server.retries.clear()

    outcomes = h.runs_on_a_busy_machine(commands, player_env, RUNS, BUDGET, PLAYERS, HANG_TIMEOUT)

    faults = [f for f in map(fault, outcomes) if f]
    assert outcomes, "no run started"
    assert not faults, f"{len(faults)} of {len(outcomes)} runs: {faults[:3]}"
    # Every run met the drop and the answer to its retry.
    assert len(dropping_server.retries) == len(outcomes)
