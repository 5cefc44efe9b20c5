# SPDX-License-Identifier: GPL-2.0-or-later
"""The interpreters at hand: the starters tools/cross/foreign-python.sh
writes into VEXILO_FOREIGN_PYTHON/bin (python3.N, d: debug build, t:
free-threaded), the build machine's own 3.11, and a receiver's (named
3.N-ARCH) under qemu with the Launcher.so of that architecture's package
(tools/cross/build.sh under VEXILO_CROSS_DIR)."""
import os
import subprocess
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
FOLDER = Path(os.environ.get("VEXILO_FOREIGN_PYTHON", REPO / "build" / "foreign-python"))
LIB = Path(os.environ.get("VEXILO_LIB", REPO / "build" / "lib"))
CROSS = Path(os.environ.get("VEXILO_CROSS_DIR", REPO / "build" / "cross"))
QEMU_PYTHON = REPO / "tools" / "cross" / "qemu-python.sh"
# A receiver's interpreter: the root it runs in.
RECEIVERS = {"3.9-mipsel": FOLDER / "bullseye-mipsel"}
SYSTEM = {"3.11": "/usr/bin/python3.11", "3.11d": "/usr/bin/python3.11-dbg"}
# Where a missing interpreter would come from, for the skip's reason.
SOURCES = {"3.10": "pyenv", "3.12": "pyenv", "3.14": "forky", "3.14d": "forky", "3.15": "forky",
           "3.13t": "PATH or pyenv (Debian has no free-threaded build)",
           "3.14t": "PATH or pyenv (Debian has no free-threaded build)"}


def interpreter(name):
    """The command that starts interpreter `name` (such as "3.13d"); skips
    the test where this machine has none."""
    if name in RECEIVERS:
        root = RECEIVERS[name]
        if not (root / ".unpacked").exists():
            pytest.skip(f"no Python {name} at hand (tools/cross/foreign-python.sh FOLDER {name.split('-')[1]})")
        if not any((root / "usr" / "bin").glob("python3.*")):
            pytest.skip(f"no Python {name} at hand: this machine's Debian archive does not offer it")
        return (QEMU_PYTHON, root)
    path = Path(SYSTEM.get(name) or FOLDER / "bin" / f"python{name}")
    if not os.access(path, os.X_OK):
        pytest.skip(f"no Python {name} at hand (from {SOURCES.get(name, 'tools/cross/foreign-python.sh')})")
    return path


def lib(name):
    """The folder of the Launcher.so that interpreter `name` loads: the
    package's own for a receiver's."""
    if name not in RECEIVERS:
        return LIB
    folder = CROSS / name.split("-")[1] / "package" / "usr" / "lib" / "enigma2" / "python" / "Plugins" / "Extensions" / "Vexilo"
    if not (folder / "Launcher.so").exists():
        pytest.skip(f"no {folder / 'Launcher.so'} (tools/cross/build.sh)")
    return folder


def run(python, code, **kwargs):
    command = python if isinstance(python, tuple) else (python,)
    return subprocess.run([*map(str, command), "-c", code], capture_output=True, text=True, timeout=120, **kwargs)


def full_version(python):
    return run(python, "import platform; print(platform.python_version())").stdout.strip()
