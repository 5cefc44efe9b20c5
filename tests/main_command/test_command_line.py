"""Wrong options are refused in plain words before anything starts."""
import subprocess

import pytest

from main_run import command, command_env


@pytest.mark.parametrize("args, said", [
    (["--keys", "up,jump"], "unknown key 'jump'"),
    (["--keys", "wait:soon"], "wait takes seconds"),
    (["--portal", "http://portal.example:8080/c/"], "needs the box's MAC address"),
    (["--portal", "portal.example", "--mac", "00:1A:79:00:00:01"], "must begin with http://"),
])
def test_refused_options(args, said):
    result = subprocess.run(command(*args), env=command_env(), stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 2
    assert said in result.stderr
