# SPDX-License-Identifier: GPL-2.0-or-later
"""The main command on another interpreter (bash tools/run.sh --python):
trixie's 3.13 runs the receiver and the plug-in and highlights the same
menu boxes as this machine's 3.11 (the text itself is drawn by another
Pillow and FreeType, so its pixels differ); a version not at hand is refused, before set-up
and build, with one line that names those at hand."""
import os
import subprocess
from pathlib import Path

import pytest
from main_run import REPO, MainRun, is_light_box

BUILD = Path(os.environ.get("VEXILO_LIB", REPO / "build" / "lib")).parent
TRIXIE = BUILD / "foreign-python" / "bin" / "python3.13"
PICTURES = ["00-start.png", "01-right.png", "02-down.png"]
# The 1280x720 menu's box corners; a highlighted box is light 8 pixels left of
# its middle (outside every other box).
BOXES = [(85, 150), (455, 150), (825, 150), (85, 310), (455, 310), (825, 310), (85, 470)]


def highlighted(picture):
    return [i for i, (x, y) in enumerate(BOXES) if is_light_box(picture.getpixel((x - 8, y + 75)))]


@pytest.mark.timeout(240)
def test_trixie_s_python_drives_the_same_menu(main_run, tmp_path):
    if not os.access(TRIXIE, os.X_OK):
        pytest.skip(f"no {TRIXIE} (tools/cross/foreign-python.sh)")
    reference = MainRun(tmp_path / "3.11")
    (tmp_path / "3.11").mkdir()
    try:
        assert reference.run("--keys", "right,down")[0] == 0
    finally:
        reference.close()
    main_run.python = TRIXIE
    status, output = main_run.run("--keys", "right,down")

    assert status == 0, output
    assert "could not be loaded" not in output
    shown = [highlighted(main_run.picture(name)) for name in PICTURES]
    assert shown == [highlighted(reference.picture(name)) for name in PICTURES] == [[0], [1], [4]]


def test_a_version_not_at_hand_is_refused_with_those_that_are(tmp_path):
    result = subprocess.run(["bash", str(REPO / "tools" / "run.sh"), "--python", "3.99", "--out", str(tmp_path)],
                            cwd=tmp_path, env={"PATH": "/usr/bin:/bin", "VEXILO_BUILD_DIR": str(BUILD)},
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    assert result.returncode == 2
    assert result.stdout == ""                       # no package check, no build
    line, = result.stderr.splitlines()
    assert line.startswith("bash tools/run.sh: --python 3.99: not at hand; at hand: 3.11, "), line
    assert "3.13" in line.split("at hand: ")[-1].split(", ")
