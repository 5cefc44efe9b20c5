"""The main command on another interpreter (bash tools/run.sh --python):
trixie's 3.13 runs the receiver and the plug-in and draws the same menu
as this machine's 3.11; a version not at hand is refused, before set-up
and build, with one line that names those at hand."""
import os
import subprocess
from pathlib import Path

import pytest
from PIL import ImageChops

from main_run import REPO, MainRun

BUILD = Path(os.environ.get("VEXILO_LIB", REPO / "build" / "lib")).parent
TRIXIE = BUILD / "foreign-python" / "bin" / "python3.13"
PICTURES = ["00-start.png", "01-right.png", "02-down.png"]


@pytest.mark.timeout(240)
def test_trixie_s_python_draws_the_same_menu(main_run, tmp_path):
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
    for name in PICTURES:
        drawn, expected = main_run.picture(name), reference.picture(name)
        assert drawn.size == expected.size
        assert ImageChops.difference(drawn, expected).getbbox() is None, name


def test_a_version_not_at_hand_is_refused_with_those_that_are(tmp_path):
    result = subprocess.run(["bash", str(REPO / "tools" / "run.sh"), "--python", "3.99", "--out", str(tmp_path)],
                            cwd=tmp_path, env={"PATH": "/usr/bin:/bin", "VEXILO_BUILD_DIR": str(BUILD)},
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    assert result.returncode == 2
    assert result.stdout == ""                       # no package check, no build
    line, = result.stderr.splitlines()
    assert line.startswith("bash tools/run.sh: --python 3.99: not at hand; at hand: 3.11, "), line
    assert "3.13" in line.split("at hand: ")[-1].split(", ")
