# SPDX-License-Identifier: GPL-2.0-or-later
"""Without a terminal the command runs its tour: every picture is written
and named, the channel audio screen really starts the player (recorded
in its pid file) whose sound reaches the recording, nothing the run
started outlives it, and the report shows every step and the recording
with its length and peak level."""
import array
import json
import math
import re
import time
import wave

import pytest

from main_run import PID_FILE, REPO, tmp_file
from report_page import Report
from receiver.processes import alive, command_line, descendants

TOUR_PICTURES = 15   # the start and one per step


def first_channel_tone():
    """The tone of the first channel of the emulator's first genre."""
    with open(REPO / "portal" / "data" / "demo.json") as f:
        demo = json.load(f)
    genre = demo["genres"][0]["id"]
    return next(c["tone"] for c in demo["channels"] if c["genre"] == genre)


def tone_of(path):
    """(seconds, frequency in Hz) of the longest stretch of sound in a WAV
    recording (left channel), from its zero crossings."""
    with wave.open(str(path)) as w:
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array.array("h", w.readframes(w.getnframes()))[::channels]
    gap = rate // 100   # 10 ms of near-silence ends a stretch
    best, start, quiet = (0, 0), None, 0
    for i, s in enumerate(samples):
        quiet = quiet + 1 if abs(s) < 100 else 0
        if quiet == 0 and start is None:
            start = i
        if start is not None and (quiet > gap or i == len(samples) - 1):
            end = i - quiet
            if end - start > best[1] - best[0]:
                best = (start, end)
            start = None
    sound = samples[best[0]:best[1]]
    if len(sound) < 2:
        return 0.0, 0.0
    crossings = sum(1 for a, b in zip(sound, sound[1:]) if (a < 0) != (b < 0))
    return len(sound) / rate, crossings / 2 / (len(sound) / rate)


@pytest.mark.timeout(180)
def test_tour_without_a_terminal(main_run):
    process = main_run.start()   # standard input is not a terminal
    players = {}
    while process.poll() is None:
        try:
            with open(tmp_file(process.pid, PID_FILE)) as f:
                pid = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pid = None
        if pid is not None and pid in descendants(process.pid):
            below = set(descendants(pid)) | {pid}
            known = players.setdefault(pid, (set(), []))
            known[0].update(below)
            known[1].extend(command_line(p) for p in below)
        time.sleep(0.02)
    status, output = main_run.finish()
    assert status == 0, output

    folder = main_run.out.resolve()
    pictures = sorted(p.name for p in folder.glob("*.png"))
    assert len(pictures) == TOUR_PICTURES, pictures
    for name in pictures:
        assert str(folder / name) in output
    assert re.search(r"Pictures: %d in %s" % (TOUR_PICTURES, re.escape(str(folder))), output)

    assert players, "no player of this run was recorded in %s" % PID_FILE
    for pids, commands in players.values():
        assert any("aurivox" in c and "/stream/" in c for c in commands), commands
        still_running = [p for p in pids if alive(p)]
        assert not still_running, [command_line(p) for p in still_running]

    seconds, frequency = tone_of(main_run.wav)
    assert seconds >= 2.0, seconds
    assert abs(frequency - first_channel_tone()) < 10, frequency

    # the report: every step, and the recording with its length and peak level
    report = Report(folder / "index.html")
    assert [s["picture"] for s in report.steps] == pictures
    with wave.open(str(main_run.wav)) as w:
        length = w.getnframes() / w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    peak = 20 * math.log10(max(max(samples), -min(samples)) / 32768)
    said = re.search(r"Channel audio recorded: (\S+), ([\d.]+) s, peak level (-?[\d.]+) dBFS", report.head)
    assert said and said.group(1) == str(main_run.wav), report.head
    assert abs(float(said.group(2)) - length) <= 0.05 and abs(float(said.group(3)) - peak) <= 0.05
    assert report.audio == "file://%s" % main_run.wav
    assert "Stopped the processes the run started: " in report.tail     # the player among them
