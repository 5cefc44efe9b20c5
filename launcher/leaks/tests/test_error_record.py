# SPDX-License-Identifier: GPL-2.0-or-later
"""The reference-debug build stops at once where the module's record of
the pending error and the interpreter's error indicator disagree: at the
next operation, or where the call returns to the interpreter
(error_record_check.cpp); an error raised and caught through the layer
passes."""
import os
import signal
import subprocess

import pytest

PROGRAM = os.path.join(os.environ.get("VEXILO_LIB", "build/lib-dbg"), "error_record_check")
UNNOTED = "Launcher: the interpreter has an error that was not noted as pending"
STALE = "Launcher: an error is noted as pending that the interpreter does not have"


@pytest.mark.parametrize("mode, returncode, message", [
    pytest.param("noted", 0, "", id="raised and caught through the layer"),
    pytest.param("unnoted", -signal.SIGABRT, UNNOTED, id="raised behind the layer: next operation"),
    pytest.param("unnoted_at_return", -signal.SIGABRT, UNNOTED, id="raised behind the layer: return"),
    pytest.param("cleared", -signal.SIGABRT, STALE, id="cleared behind the layer: next operation"),
])
def test_the_record_of_the_pending_error_agrees_with_the_interpreter(mode, returncode, message):
    if not os.path.exists(PROGRAM):
        pytest.skip("%s is built with the debug interpreter's library only" % PROGRAM)
    # The program embeds the build machine's debug interpreter, whichever runs the tests.
    env = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    result = subprocess.run([PROGRAM, mode], capture_output=True, text=True, timeout=60, env=env)
    assert result.returncode == returncode, result.stderr
    assert message in result.stderr
