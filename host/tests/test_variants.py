# SPDX-License-Identifier: GPL-2.0-or-later
"""Receiver variants chosen at boot: the Sonaro plug-in, eAlsaOutput and
the desktop resolution; and what boot prepares for `import Launcher`."""
import sys

import pytest


@pytest.mark.parametrize("variant, error, words", [
    ("present", None, None),
    ("absent", ModuleNotFoundError, "No module named 'Plugins.Extensions.Sonaro"),
    ("no-screen", ImportError, "cannot import name 'SonaroScreen'"),
    ("broken", RuntimeError, "Sonaro"),
])
def test_sonaro_variants(tmp_path, variant, error, words):
    import receiver

    receiver.boot(sonaro=variant, log_path=str(tmp_path / "log"))
    if error is None:
        from Components.config import config
        from Plugins.Extensions.Sonaro.plugin import SonaroScreen
        from Screens.Screen import Screen

        assert issubclass(SonaroScreen, Screen)
        assert (config.plugins.Sonaro.sync.value, config.plugins.Sonaro.volLevel.value) == ("alsasink", "1.0")
        return
    with pytest.raises(error, match=words):
        from Plugins.Extensions.Sonaro.plugin import SonaroScreen  # noqa: F401


def test_channel_browser_and_sonaro_screen_admit_a_common_subclass(rx):
    from Plugins.Extensions.Sonaro.plugin import SonaroScreen
    from Plugins.Extensions.Vexilo.Tarnix import Vexilo

    class Both(Vexilo, SonaroScreen):
        pass

    screen = rx.session.open(Both)
    assert Both.__mro__.index(Vexilo) < Both.__mro__.index(SonaroScreen)
    assert (screen.inGeneres, screen.inProgress, screen.inChannels) == (True, False, False)
    assert screen["list"].instance is not None and screen["status"].instance is not None
    rx.fire("cancel")
    assert rx.session.dialogs == []


@pytest.mark.parametrize("ealsa", [True, False])
def test_alsa_output_only_in_its_variant(tmp_path, ealsa):
    import receiver

    receiver.boot(ealsa=ealsa, log_path=str(tmp_path / "log"))
    if ealsa:
        from enigma import eAlsaOutput

        assert eAlsaOutput.getInstance() is eAlsaOutput.getInstance()
    else:
        with pytest.raises(ImportError, match="eAlsaOutput"):
            from enigma import eAlsaOutput  # noqa: F401
    from enigma import eConsoleAppContainer, ePoint, eSize  # the rest is unaffected

    assert (ePoint(1, 2).x(), eSize(3, 4).height(), eConsoleAppContainer().running()) == (1, 4, False)


def test_resolution_follows_the_receiver(tmp_path):
    import receiver
    from enigma import eSize, getDesktop
    from Plugins.Extensions.Vexilo.commons.commons import isHD

    rx = receiver.boot(hd=False, log_path=str(tmp_path / "log"))
    assert (isHD(), rx.hd, getDesktop(0).size()) == (False, False, eSize(1920, 1080))
    rx.hd = True
    assert (isHD(), getDesktop(0).size().width()) == (True, 1280)


@pytest.mark.parametrize("env, expected", [
    ({}, ("present", True, True)),
    ({"VEXILO_SONARO": "absent", "VEXILO_EALSA": "0", "VEXILO_HD": "0"}, ("absent", False, False)),
])
def test_environment_gives_the_defaults(tmp_path, monkeypatch, env, expected):
    import receiver

    for name in ("VEXILO_SONARO", "VEXILO_EALSA", "VEXILO_HD"):
        monkeypatch.delenv(name, raising=False)
    for name, value in env.items():
        monkeypatch.setenv(name, value)
    rx = receiver.boot(log_path=str(tmp_path / "log"))
    assert (rx.sonaro, rx.ealsa, rx.hd) == expected


def test_boot_prepares_the_import_of_the_extension(tmp_path):
    import twisted.web.client

    import receiver
    from receiver.getpage import getPage

    (tmp_path / "Launcher.py").write_text("FOUND = True\n")
    receiver.boot(lib_dir=str(tmp_path), log_path=str(tmp_path / "log"))
    assert sys.path[0] == str(tmp_path)
    assert twisted.web.client.getPage is getPage
    import Launcher

    assert Launcher.FOUND


def test_unknown_variant_is_refused(tmp_path):
    import receiver

    with pytest.raises(ValueError, match="sonaro"):
        receiver.boot(sonaro="maybe", log_path=str(tmp_path / "log"))
