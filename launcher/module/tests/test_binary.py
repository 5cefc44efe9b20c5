"""The built extension is what a receiver with little flash and an old C
library can load: it needs the C library alone and exports one symbol."""
import os
import re
import subprocess

LIB = os.path.join(os.environ.get("VEXILO_LIB", "build/lib"), "Launcher.so")


def tool(*argv):
    return subprocess.run(argv, check=True, capture_output=True, text=True, timeout=60).stdout


def test_needs_only_the_c_library_and_loader():
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", tool("readelf", "-d", LIB))
    assert needed, "no NEEDED entries read"
    for lib in needed:
        assert re.fullmatch(r"libc\.so\.6|ld-linux[-\w.]*\.so\.\d", lib), needed


def test_exports_only_the_entry_point():
    symbols = [line.split()[-1] for line in tool("nm", "-D", "--defined-only", LIB).splitlines()]
    assert symbols == ["PyInit_Launcher"]
