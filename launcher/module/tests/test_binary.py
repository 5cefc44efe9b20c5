# SPDX-License-Identifier: GPL-2.0-or-later
"""The built extension is what a receiver with little flash and an old C
library can load: it needs the C library alone (or nothing at all: every
function it calls is the interpreter's) and exports one symbol."""
import os
import re
import subprocess

LIB = os.path.join(os.environ.get("VEXILO_LIB", "build/lib"), "Launcher.so")


def tool(*argv):
    return subprocess.run(argv, check=True, capture_output=True, text=True, timeout=60).stdout


def test_needs_only_the_c_library_and_loader():
    dynamic = tool("readelf", "-d", LIB)
    assert re.search(r"\((GNU_)?HASH\)", dynamic), "no dynamic section read"
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", dynamic)
    for lib in needed:
        assert re.fullmatch(r"libc\.so\.6|ld-linux[-\w.]*\.so\.\d", lib), needed


def test_exports_only_the_entry_point():
    symbols = [line.split()[-1] for line in tool("nm", "-D", "--defined-only", LIB).splitlines()]
    assert symbols == ["PyInit_Launcher"]
