# SPDX-License-Identifier: GPL-2.0-or-later
"""The shipped module fits its size budget: receivers have little flash.
Measured as it is installed, stripped, on x86-64 (launcher/README.md says
where the bytes go)."""
import os
import subprocess

# The most the stripped x86-64 Launcher.so may weigh.
BUDGET = 30_000

LIB = os.path.join(os.environ.get("VEXILO_LIB", "build/lib"), "Launcher.so")
EM_X86_64 = 62


def test_the_stripped_module_fits_the_budget(tmp_path):
    with open(LIB, "rb") as f:
        header = f.read(20)
    assert header[:4] == b"\x7fELF" and int.from_bytes(header[18:20], "little") == EM_X86_64, \
        "the budget is for the x86-64 build"
    stripped = tmp_path / "Launcher.so"
    subprocess.run(["strip", "-o", str(stripped), LIB], check=True, timeout=60)
    size = stripped.stat().st_size
    assert size <= BUDGET, "the stripped module is %d B, %d B over the budget" % (size, size - BUDGET)
