# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver shows the channel audio it plays: a line on the channel
screens ("Playing: CHANNEL", "Stopped: CHANNEL" after green or when the
player ends, with the player's failure lines), a footer naming the green
key, a mark at the top right of every screen, the main menu included,
and in the terminal view the same line. The run report has the player's
start and stop at their steps."""
import re

import pytest

from main_run import FIRST_CHANNEL, PLAY, light_pixels
from report_page import Report

PLAYER_LINE = (85, 100, 1110, 30)   # of the 1280x720 channel screens
MARK = (832, 0, 448, 36)            # the receiver's player mark, over every screen
PLAYING = "Playing: " + FIRST_CHANNEL
STOPPED = "Stopped: " + FIRST_CHANNEL


def steps(output):
    """{step number: the lines printed for it}."""
    found = {}
    for block in re.split(r"^\[(\d\d)\] ", output, flags=re.M)[1:]:
        if block.isdigit():
            number = int(block)
        else:
            found[number] = block
    return found


@pytest.mark.timeout(180)
def test_player_line_follows_the_player(main_run):
    # 1-7 play, 8 wait, 9-10 back to the menu, 11 the channel screen again,
    # 12 green
    status, output = main_run.run("--keys", PLAY + ",wait:2,cancel,cancel,ok,green")
    assert status == 0, output
    said = steps(output)
    assert PLAYING in said[7] and "GREEN stop audio" in said[7] and "Tarnix-Sonaro - News" in said[7]
    assert "Vexilo MainMenu" in said[10] and "(receiver) " + PLAYING in said[10]
    assert PLAYING in said[11]
    assert STOPPED in said[12] and PLAYING not in said[12]

    line = {n: main_run.picture(name).crop(_box(PLAYER_LINE))
            for n, name in [(5, "05-ok.png"), (7, "07-ok.png"), (11, "11-ok.png"), (12, "12-green.png")]}
    assert light_pixels(main_run.picture("05-ok.png"), PLAYER_LINE) == 0     # nothing played yet
    assert light_pixels(main_run.picture("07-ok.png"), PLAYER_LINE) > 100
    assert line[7].tobytes() == line[11].tobytes()                            # the same line
    assert light_pixels(main_run.picture("12-green.png"), PLAYER_LINE) > 100
    assert line[12].tobytes() != line[7].tobytes()

    # the mark's text, where its pixels are light, on whatever screen is below
    mark = {n: [i for i, p in enumerate(main_run.picture(name).crop(_box(MARK)).getdata()) if min(p) >= 150]
            for n, name in [(5, "05-ok.png"), (7, "07-ok.png"), (10, "10-cancel.png"), (12, "12-green.png")]}
    assert mark[5] == []                                # nothing played yet
    assert len(mark[7]) > 50 and mark[10] == mark[7]    # the plug-in's menu too
    assert len(mark[12]) > 50 and mark[12] != mark[7]

    steps_reported = Report(main_run.out / "index.html").steps
    assert "Player started (pid " in steps_reported[7]["text"]
    assert "Player stopped: " + STOPPED in steps_reported[12]["text"]


@pytest.mark.timeout(120)
def test_player_failure_is_shown(main_run):
    status, output = main_run.run("--sink", "nosuchsink", "--keys", PLAY + ",wait:2")
    assert status == 0, output
    assert STOPPED + " - Not all elements could be created." in steps(output)[8]


def _box(region):
    x, y, w, h = region
    return (x, y, x + w, y + h)
