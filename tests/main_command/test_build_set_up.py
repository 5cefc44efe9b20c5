# SPDX-License-Identifier: GPL-2.0-or-later
"""bash tools/run.sh installs only the package lists that building and
running need: on a fresh machine there is no debug interpreter, and the
build must configure without one (only the stages that run under it need
it, when the test command runs them)."""
import subprocess

from main_run import REPO

MISSING = "/nonexistent/debug-python"


def test_the_build_configures_without_the_debug_interpreter(tmp_path):
    configured = subprocess.run(
        ["cmake", "-S", str(REPO), "-B", str(tmp_path / "build"), "-DCMAKE_BUILD_TYPE=Release",
         f"-DVEXILO_PYTHON_DBG={MISSING}/python3.11-dbg", f"-DVEXILO_DEBUG_INCLUDE={MISSING}/include"],
        capture_output=True, text=True, timeout=300)
    assert configured.returncode == 0, configured.stderr
