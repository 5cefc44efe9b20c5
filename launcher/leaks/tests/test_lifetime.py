# SPDX-License-Identifier: GPL-2.0-or-later
"""The reference-debug build stops at once when an object is used after the
scope that held its reference has dropped it (lifetime_check.cpp), and lets
the same use within the scope pass."""
import os
import signal
import subprocess

import pytest

PROGRAM = os.path.join(os.environ.get("VEXILO_LIB", "build/lib-dbg"), "lifetime_check")


@pytest.mark.parametrize("use, returncode, message", [
    ("within", 0, ""),
    ("after", -signal.SIGABRT, "Launcher: an object was used after the scope that held it had dropped it"),
])
def test_an_object_is_used_only_while_its_scope_holds_it(use, returncode, message):
    if not os.path.exists(PROGRAM):
        pytest.skip("%s is built with the debug interpreter's library only" % PROGRAM)
    # The program embeds the build machine's debug interpreter, whichever runs the tests.
    env = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    result = subprocess.run([PROGRAM, use], capture_output=True, text=True, timeout=60, env=env)
    assert result.returncode == returncode, result.stderr
    assert message in result.stderr
