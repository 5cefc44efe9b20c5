# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver build of the extension in the receiver's own Python under
emulation: imported into the simulated receiver, it builds and drives the
main menu and shows an account from the portal emulator, which runs natively
on loopback. The same for the Launcher.so of the package in a newer
receiver's Python (trixie's 3.13), also where that interpreter lacks one of
the functions the module references weakly."""
import json
import re
import subprocess
import sys

import pytest
from cross_target import REPO, RUN_TIMEOUT

DRIVER = REPO / "tests" / "cross" / "emulated" / "menu_to_account.py"
ACCOUNT_LINE = re.compile(r"\s+account (\S+), expires (.+): (\S+)$")


@pytest.fixture
def native_portal():
    """The portal emulator in a host process: {mac: (expiry, portal text)}."""
    portal = subprocess.Popen([sys.executable, "-m", "portal", "--port", "0"], cwd=REPO,
                              stdout=subprocess.PIPE, text=True)
    try:
        assert portal.stdout.readline().startswith("Portal at http://127.0.0.1:")
        accounts = {}
        while len(accounts) < 2:
            mac, expiry, text = ACCOUNT_LINE.match(portal.stdout.readline()).groups()
            accounts[mac] = (expiry, text)
        yield accounts
    finally:
        portal.kill()
        portal.wait(RUN_TIMEOUT)


def package_lib(unpacked):
    """The folder of the package's Launcher.so."""
    return unpacked / "data" / "usr" / "lib" / "enigma2" / "python" / "Plugins" / "Extensions" / "Vexilo"


def menu_opened_the_account(result, module, mac, expiry):
    """Checks what menu_to_account.py saw, run with `module`."""
    assert result.returncode == 0, result.stderr
    seen = json.loads(result.stdout.splitlines()[-1])

    assert seen["module"] == str(module)
    assert seen["titles"][3] == "Account Info"
    assert seen["moves"] == [1, 2, 3]
    assert seen["opened"] == "AccountInfo"
    assert seen["labels"]["mac"] == ["MAC : " + mac, True]
    assert seen["labels"]["sub_info"] == ["Expire on : " + expiry, True]
    assert seen["labels"]["message"][1] is False
    assert seen["log"] == []
    # "cancel" closed both screens, and the menu removed its folder.
    assert seen["tmp_dir"] == [True, False]
    assert seen["open_screens"] == 0


def test_menu_opens_the_account_of_a_native_portal(target, native_portal):
    mac, (expiry, text) = sorted(native_portal.items())[-1]
    result = target.python([DRIVER, text])
    menu_opened_the_account(result, target.build / "lib" / "Launcher.so", mac, expiry)


def test_the_package_s_module_runs_in_trixie_s_python(target, trixie_root, unpacked, native_portal):
    mac, (expiry, text) = sorted(native_portal.items())[-1]
    lib = package_lib(unpacked)
    result = target.python([DRIVER, text], sysroot=trixie_root, lib=lib)
    menu_opened_the_account(result, lib / "Launcher.so", mac, expiry)


def without_symbol(root, name, folder):
    """A root in `folder` whose interpreter is that of `root` with the
    dynamic symbol `name` no longer exported: its name in the program's
    dynamic string table is changed, so the loader finds it nowhere, as in
    an interpreter that lacks it. The rest is linked from `root`."""
    program = next(p for p in (root / "usr" / "bin").glob("python3.*") if re.fullmatch(r"python3\.\d+", p.name))
    sections = subprocess.run(["readelf", "-S", "-W", str(program)], capture_output=True, text=True, check=True,
                              timeout=RUN_TIMEOUT).stdout
    offset, size = (int(field, 16) for field in re.search(r"\.dynstr\s+\w+\s+\w+\s+(\w+)\s+(\w+)", sections).groups())
    data = bytearray(program.read_bytes())
    start = data.find(b"\0" + name.encode() + b"\0", offset, offset + size)
    assert start >= 0, f"{program} exports no {name}"
    data[start + 1] = ord(name[0].swapcase())
    (folder / "usr" / "bin").mkdir(parents=True)
    (folder / "usr" / "bin" / program.name).write_bytes(bytes(data))
    (folder / "usr" / "bin" / program.name).chmod(0o755)
    (folder / "lib").symlink_to((root / "lib").resolve())
    (folder / "usr" / "lib").mkdir()
    for entry in (root / "usr" / "lib").iterdir():
        (folder / "usr" / "lib" / entry.name).symlink_to(entry.resolve())
    return folder


REFUSED = "ImportError: Launcher needs Python 3.11 or later with the GIL (the stable ABI) and cannot be loaded by Python "
# Asks the loader for the symbol, then drives the menu to the account.
LACKING = """
import ctypes, runpy, sys
print("exported:", hasattr(ctypes.CDLL(None), sys.argv[1]))
sys.argv[1:] = sys.argv[2:]
runpy.run_path({driver!r}, run_name="__main__")
"""


def test_the_package_s_module_takes_its_fallback_where_3_13_lacks_a_function(
        target, trixie_root, unpacked, native_portal, tmp_path):
    """A function of the weak list that the interpreter lacks resolves to
    null, not to a lazy-binding stub, and the module's fallback runs.
    (PyMethod_New: the interpreter's own extension modules, such as _ctypes,
    call the other two, so an interpreter without those cannot start.)"""
    name = "PyMethod_New"
    mac, (expiry, text) = sorted(native_portal.items())[-1]
    lib = package_lib(unpacked)
    root = without_symbol(trixie_root, name, tmp_path / "root")
    result = target.python(["-c", LACKING.format(driver=str(DRIVER)), name, text], sysroot=root, lib=lib)
    assert result.stdout.startswith("exported: False\n"), result.stderr
    menu_opened_the_account(result, lib / "Launcher.so", mac, expiry)


def test_the_package_s_module_refuses_a_3_13_without_its_version(target, trixie_root, unpacked, tmp_path):
    """The interpreters before 3.11 have no Py_Version: its weak reference
    is null there, and the module refuses them before its body runs."""
    lib = package_lib(unpacked)
    root = without_symbol(trixie_root, "Py_Version", tmp_path / "root")
    result = target.python(["-c", f"import sys; sys.path.insert(0, {str(lib)!r}); import Launcher"], sysroot=root)
    assert result.returncode == 1
    assert result.stderr.strip().splitlines()[-1].startswith(REFUSED + "3.13."), result.stderr
