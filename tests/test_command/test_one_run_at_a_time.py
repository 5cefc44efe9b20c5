# SPDX-License-Identifier: GPL-2.0-or-later
"""The test command runs once at a time per build folder: a second run,
while one holds the folder, is refused at once, before any set-up or
build, with a message that names the folder and the way out."""
import fcntl
import os
import subprocess
from pathlib import Path

TEST_COMMAND = Path(__file__).resolve().parents[2] / "tools" / "test.sh"


def test_a_second_run_in_the_same_build_folder_is_refused(tmp_path):
    build = tmp_path / "build"
    build.mkdir()
    with open(build / ".test-command.lock", "w") as first:
        fcntl.flock(first, fcntl.LOCK_EX | fcntl.LOCK_NB)
        second = subprocess.run(["bash", str(TEST_COMMAND)], env={**os.environ, "VEXILO_BUILD_DIR": str(build)},
                                capture_output=True, text=True, timeout=120)

    assert second.returncode == 1
    assert f"another run of the test command is using {build};" in second.stderr
    assert "VEXILO_BUILD_DIR" in second.stderr
    assert [p.name for p in build.iterdir()] == [".test-command.lock"]  # nothing set up or built
