# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures of the receiver builds' tests.

The build under test is one architecture's folder of tools/cross/build.sh:
VEXILO_CROSS_DIR (its root, holding ARCH/sysroot, ARCH/build and feeds/)
and VEXILO_CROSS_ARCH (mipsel, armhf or arm64), both set by the cross stage's
registration in CTest.
"""
import os
import subprocess
import sys
from pathlib import Path

import pytest
from cross_target import ARCHES, REPO, Target


@pytest.fixture(scope="session")
def target():
    root, name = os.environ.get("VEXILO_CROSS_DIR"), os.environ.get("VEXILO_CROSS_ARCH")
    if not (root and name):
        pytest.skip("no receiver build named (VEXILO_CROSS_DIR, VEXILO_CROSS_ARCH)")
    root = Path(root)
    arch = ARCHES[name]
    return Target(name, arch, root / name / "sysroot", root / name / "build", root / "feeds" / arch.package_arch)


@pytest.fixture(scope="session")
def trixie_root():
    """The root of Python 3.13 for the architecture under test, named by
    VEXILO_CROSS_PYTHON313: trixie's unpacked (tools/cross/foreign-python.sh
    FOLDER ARCH), or built from trixie's source for mipsel
    (tools/cross/mipsel-python.sh)."""
    root = os.environ.get("VEXILO_CROSS_PYTHON313")
    if not root or not any(Path(root, "usr", "bin").glob("python3.13")):
        pytest.skip(f"no Python 3.13 for this architecture (VEXILO_CROSS_PYTHON313: {root})")
    return Path(root)


@pytest.fixture(scope="session")
def unpacked(target, tmp_path_factory):
    """The package taken apart with the system's ar and tar: a folder with
    its members, control/ and data/."""
    folder = tmp_path_factory.mktemp("ipk")
    subprocess.run(["ar", "x", str(target.package)], cwd=folder, check=True, timeout=60)
    for member in ("control", "data"):
        (folder / member).mkdir()
        subprocess.run(["tar", "xzf", f"{member}.tar.gz", "-C", member], cwd=folder, check=True, timeout=60)
    return folder


@pytest.fixture(scope="session")
def tone(tmp_path_factory):
    """A 5-second WAV tone."""
    sys.path.insert(0, str(REPO / "player" / "tests"))
    from aurivox_harness import write_tone

    path = tmp_path_factory.mktemp("media") / "tone.wav"
    write_tone(path, seconds=5)
    return path
