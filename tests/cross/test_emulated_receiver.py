"""The receiver build of the extension in the receiver's own Python under
emulation: imported into the simulated receiver, it builds and drives the
main menu and shows an account from the portal emulator, which runs natively
on loopback. The same for the Launcher.so of the package in a newer
receiver's Python (trixie's 3.13)."""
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
    lib = unpacked / "data" / "usr" / "lib" / "enigma2" / "python" / "Plugins" / "Extensions" / "Vexilo"
    result = target.python([DRIVER, text], sysroot=trixie_root, lib=lib)
    menu_opened_the_account(result, lib / "Launcher.so", mac, expiry)
