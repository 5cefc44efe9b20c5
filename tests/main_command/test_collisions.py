# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs at the same time never meet in the plug-in's fixed paths: each
has a /tmp of its own, or, where two share one, the second refuses to
start and leaves the first alone."""
import os
import signal
import time

import pytest

from main_run import PLAY, PID_FILE, MainRun, recorded_player, tmp_file
from Plugins.Extensions.Vexilo.fixed_paths import TMP_DIR
from receiver import processes


def wait_for_player(run, tmp=None, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and run.process.poll() is None:
        pid = recorded_player(run.process, tmp)
        if pid is not None:
            return pid
        time.sleep(0.05)
    raise AssertionError("the run started no player:\n" + run.printed.read_text())


def end(run):
    os.kill(run.process.pid, signal.SIGTERM)
    return run.finish(timeout=30)


@pytest.mark.timeout(180)
def test_a_second_run_leaves_the_first_ones_player_and_menu_alone(main_run, tmp_path):
    first = main_run
    first.start("--keys", PLAY + ",wait:90")
    player = wait_for_player(first)
    assert os.path.isdir(tmp_file(first.process.pid, TMP_DIR))

    second = MainRun(tmp_path / "second")
    second.tmp_path.mkdir()
    try:
        status, output = second.run("--keys", PLAY + ",wait:1,green,cancel,cancel,cancel")
    finally:
        second.close()
    assert status == 0, output
    assert "Player started" in output

    # the first run's player still plays and is still the one its pid file
    # names, and its menu folder is still there
    assert processes.alive(player)
    assert recorded_player(first.process) == player
    assert os.path.isdir(tmp_file(first.process.pid, TMP_DIR))
    assert end(first)[0] == 128 + signal.SIGTERM


@pytest.mark.timeout(180)
def test_runs_sharing_a_tmp_refuse_to_meet(main_run, tmp_path):
    tmp = tmp_path / "tmp"
    tmp.mkdir()
    first = main_run
    first.tmp = tmp
    first.start("--keys", PLAY + ",wait:90")
    player = wait_for_player(first, tmp)

    second = MainRun(tmp_path / "second")
    second.tmp_path.mkdir()
    second.tmp = tmp
    try:
        status, output = second.run("--keys", PLAY)
    finally:
        second.close()
    assert status == 1
    assert "Another run of this command is using /tmp" in output
    assert "Portal emulator" not in output            # refused before anything started
    assert not second.out_parent.exists() or not any(second.out_parent.iterdir())

    assert processes.alive(player) and recorded_player(first.process, tmp) == player
    assert (tmp / os.path.basename(PID_FILE)).exists() and (tmp / os.path.basename(TMP_DIR)).is_dir()
    assert end(first)[0] == 128 + signal.SIGTERM
    assert not (tmp / os.path.basename(TMP_DIR)).exists() and not (tmp / os.path.basename(PID_FILE)).exists()
