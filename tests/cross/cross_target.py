# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver builds under test: what each architecture's files must be,
and running the build's programs under emulation."""
import os
import subprocess
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
QEMU_RUN = REPO / "tools" / "cross" / "qemu-run.sh"
QEMU_PYTHON = REPO / "tools" / "cross" / "qemu-python.sh"
RUN_TIMEOUT = 120  # seconds; emulation is slow and the first run scans plug-ins

EM_MIPS, EM_ARM, EM_AARCH64 = 8, 40, 183


@dataclass(frozen=True)
class Arch:
    """What each receiver architecture's files must be."""
    triplet: str
    package_arch: str       # the receivers' opkg architecture name
    elf_class: int          # 1: 32-bit, 2: 64-bit
    elf_machine: int
    glibc_baseline: tuple   # the port's first glibc symbol versions
    mute_request: int       # AUDIO_SET_MUTE as the target's ioctl encodes it


ARCHES = {
    "mipsel": Arch("mipsel-linux-gnu", "mips32el", 1, EM_MIPS, (2, 2), 0x20006F06),
    "armhf": Arch("arm-linux-gnueabihf", "armv7ahf-neon", 1, EM_ARM, (2, 4), 0x6F06),
    "arm64": Arch("aarch64-linux-gnu", "aarch64", 2, EM_AARCH64, (2, 17), 0x6F06),
}


@dataclass(frozen=True)
class Target:
    name: str
    arch: Arch
    sysroot: Path
    build: Path
    feed: Path              # the architecture's feed folder

    @property
    def package(self):
        found = sorted(self.feed.glob(f"*_{self.arch.package_arch}.ipk"))
        assert len(found) == 1, found
        return found[0]

    def emulate(self, argv, guest_env=(), **kwargs):
        """Runs a target program under qemu; guest_env (NAME=value texts)
        reaches the emulated program alone, not the host tools on the way."""
        env = dict(kwargs.pop("env", os.environ))
        if guest_env:
            env["QEMU_SET_ENV"] = ",".join(guest_env)
        return subprocess.run([str(QEMU_RUN), str(self.sysroot), *map(str, argv)], env=env,
                              capture_output=True, timeout=RUN_TIMEOUT, **kwargs)

    def python(self, args, sysroot=None, lib=None, **kwargs):
        """Runs the target's Python (or the one in `sysroot`) with the
        simulated receiver and the build's Launcher.so (or the one in `lib`)."""
        env = dict(os.environ, VEXILO_LIB=str(lib or self.build / "lib"), VEXILO_BIN=str(self.build / "bin"),
                   PYTHONPATH=f"{REPO / 'host'}:{REPO}", PYTHONDONTWRITEBYTECODE="1")
        return subprocess.run([str(QEMU_PYTHON), str(sysroot or self.sysroot), *map(str, args)], env=env,
                              capture_output=True, text=True, timeout=RUN_TIMEOUT, **kwargs)
