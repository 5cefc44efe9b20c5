# SPDX-License-Identifier: GPL-2.0-or-later
"""What the packaged files ask of a receiver: the extension needs the C
library alone, in its oldest symbol versions; MIPS code stays within the
plain MIPS32 instruction set."""
import re
import subprocess

import pytest

LAUNCHER = "usr/lib/enigma2/python/Plugins/Extensions/Vexilo/Launcher.so"
AURIVOX = "usr/bin/aurivox"

# Instructions that MIPS32 release 2 added: a plain MIPS32 core traps on them.
MIPS32R2_ONLY = {"ext", "ins", "seb", "seh", "wsbh", "rotr", "rotrv", "di", "ei", "ehb",
                 "jr.hb", "jalr.hb", "synci", "mfhc1", "mthc1", "rdpgpr", "wrpgpr", "pause"}


def tool(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True, timeout=120).stdout


def glibc_versions(path):
    return {tuple(map(int, v.split("."))) for v in re.findall(r"\bGLIBC_([\d.]+)", tool("objdump", "-T", str(path)))}


def test_launcher_needs_only_the_c_library(unpacked):
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", tool("readelf", "-d", str(unpacked / "data" / LAUNCHER)))
    assert needed == ["libc.so.6"]


def test_launcher_needs_no_newer_glibc_than_the_port_began_with(target, unpacked):
    versions = glibc_versions(unpacked / "data" / LAUNCHER)
    assert versions, "no glibc symbol versions read"
    assert max(versions) <= target.arch.glibc_baseline, sorted(versions)


@pytest.mark.parametrize("path", [LAUNCHER, AURIVOX])
def test_mips_code_is_plain_mips32(target, unpacked, path):
    if target.name != "mipsel":
        pytest.skip("MIPS only")
    listing = tool(f"{target.arch.triplet}-objdump", "-d", str(unpacked / "data" / path))
    mnemonics = {m.group(1) for m in re.finditer(r"^\s*[0-9a-f]+:\t[0-9a-f]{8} \t(\S+)", listing, re.M)}
    assert len(mnemonics) > 20, "disassembly not read"
    assert not mnemonics & MIPS32R2_ONLY
