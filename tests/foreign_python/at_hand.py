"""The interpreters at hand: the starters tools/cross/foreign-python.sh
writes into VEXILO_FOREIGN_PYTHON/bin (python3.N, d: debug build, t:
free-threaded), and the build machine's own 3.11."""
import os
import subprocess
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
FOLDER = Path(os.environ.get("VEXILO_FOREIGN_PYTHON", REPO / "build" / "foreign-python"))
LIB = Path(os.environ.get("VEXILO_LIB", REPO / "build" / "lib"))
SYSTEM = {"3.11": "/usr/bin/python3.11", "3.11d": "/usr/bin/python3.11-dbg"}
# Where a missing interpreter would come from, for the skip's reason.
SOURCES = {"3.10": "pyenv", "3.12": "pyenv", "3.14": "forky", "3.14d": "forky", "3.15": "forky",
           "3.13t": "PATH or pyenv (Debian has no free-threaded build)",
           "3.14t": "PATH or pyenv (Debian has no free-threaded build)"}


def interpreter(name):
    """The starter of interpreter `name` (such as "3.13d"); skips the test
    where this machine has none."""
    path = Path(SYSTEM.get(name) or FOLDER / "bin" / f"python{name}")
    if not os.access(path, os.X_OK):
        pytest.skip(f"no Python {name} at hand (from {SOURCES.get(name, 'tools/cross/foreign-python.sh')})")
    return path


def run(python, code, **kwargs):
    return subprocess.run([str(python), "-c", code], capture_output=True, text=True, timeout=120, **kwargs)


def full_version(python):
    return run(python, "import platform; print(platform.python_version())").stdout.strip()
