# SPDX-License-Identifier: GPL-2.0-or-later
"""One Launcher.so for 3.11 and every later 3.x: those interpreters import
it into the simulated receiver and see the same module; older ones and
free-threaded builds (which the stable ABI does not cover) are refused
before the module's body runs, with an ImportError that names the running
interpreter, not an undefined symbol or a crash."""
import os

import pytest
from at_hand import LIB, REPO, full_version, interpreter, lib, run

# The body's first import; a stand-in records that the body ran.
SCREEN = "open({marker!r}, 'w').close()\nclass Screen: pass\n"
NEEDS = "ImportError: Launcher needs Python 3.11 or later with the GIL (the stable ABI) and cannot be loaded by Python "

# Imports the module into a booted receiver; prints its public names.
IMPORT = """
import receiver
receiver.boot()
import Launcher
print(Launcher.__file__)
print(" ".join(sorted(name for name in dir(Launcher) if not name.startswith("_"))))
"""


@pytest.mark.parametrize("name, shown", [("3.9", ""), ("3.9-mipsel", ""), ("3.10", ""),
                                         ("3.13t", " (free-threaded)"), ("3.14t", " (free-threaded)")])
def test_older_and_free_threaded_interpreters_are_refused(name, shown, tmp_path):
    python, folder = interpreter(name), lib(name)
    (tmp_path / "Screens").mkdir()
    (tmp_path / "Screens" / "__init__.py").write_text("")
    (tmp_path / "Screens" / "Screen.py").write_text(SCREEN.format(marker=str(tmp_path / "body-ran")))
    result = run(python, f"import sys; sys.path[:0] = [{str(tmp_path)!r}, {str(folder)!r}]; import Launcher")

    assert result.returncode == 1
    assert result.stderr.strip().splitlines()[-1] == NEEDS + full_version(python) + shown, result.stderr
    assert not (tmp_path / "body-ran").exists()


def receiver_env():
    return dict(os.environ, PYTHONPATH=f"{REPO / 'host'}:{REPO}", VEXILO_LIB=str(LIB), PYTHONDONTWRITEBYTECODE="1")


@pytest.fixture(scope="module")
def module_on_3_11():
    result = run(interpreter("3.11"), IMPORT, env=receiver_env())
    assert result.returncode == 0, result.stderr
    return result.stdout


@pytest.mark.parametrize("name", ["3.11d", "3.12", "3.13", "3.13d", "3.14", "3.14d", "3.15"])
def test_later_interpreters_import_the_same_module(name, module_on_3_11):
    result = run(interpreter(name), IMPORT, env=receiver_env())
    assert result.returncode == 0, result.stderr
    assert result.stdout == module_on_3_11
    assert result.stdout.startswith(str(LIB / "Launcher.so") + "\n")
