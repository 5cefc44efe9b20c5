# SPDX-License-Identifier: GPL-2.0-or-later
"""Importing the extension into the simulated receiver: the names it binds,
its probes of optional facilities, its flags, headers and classes."""
import builtins
import importlib.util
import sys

import pytest

BOUND_NAMES = [
    "Screen", "ActionMap", "Label", "eSize", "ePoint", "eConsoleAppContainer", "parseColor",
    "fileExists", "isHD", "Ver", "conf", "log", "readFromFile", "Vexilo", "VexiloConfig",
    "VexiloVod", "VexiloSeries", "config", "SonaroScreen", "SONARO", "eAlsaOutput", "HAVE_EALSA",
    "getPage", "Factory", "version_info", "re", "json", "os", "PY3", "HEADERS",
    "VexiloLauncher", "AccountInfo", "VexiloSonaro",
]


def own_names(module):
    return [name for name in vars(module) if not name.startswith("__")]


def test_binds_every_name_in_order(launcher):
    assert own_names(launcher) == BOUND_NAMES


def test_imports_what_it_binds_in_order(rx):
    seen = []
    real_import = builtins.__import__

    def recording_import(name, globals=None, locals=None, fromlist=(), level=0):
        if globals is not None and globals.get("__name__") == "Launcher":
            seen.append((name, tuple(fromlist or ()), level))
        return real_import(name, globals, locals, fromlist, level)

    builtins.__import__ = recording_import
    try:
        import Launcher  # noqa: F401
    finally:
        builtins.__import__ = real_import
    assert seen == [
        ("Screens.Screen", ("Screen",), 0),
        ("Components.ActionMap", ("ActionMap",), 0),
        ("Components.Label", ("Label",), 0),
        ("enigma", ("eSize", "ePoint", "eConsoleAppContainer"), 0),
        ("skin", ("parseColor",), 0),
        ("Tools.Directories", ("fileExists",), 0),
        ("Plugins.Extensions.Vexilo.commons.commons", ("isHD", "Ver", "conf", "log", "readFromFile"), 0),
        ("Plugins.Extensions.Vexilo.Tarnix", ("Vexilo", "VexiloConfig"), 0),
        ("Plugins.Extensions.Vexilo.TarnixVodPlayer", ("VexiloVod",), 0),
        ("Plugins.Extensions.Vexilo.TarnixSeriesPlayer", ("VexiloSeries",), 0),
        ("Components.config", ("config",), 0),
        ("Plugins.Extensions.Sonaro.plugin", ("SonaroScreen",), 0),
        ("enigma", ("eAlsaOutput",), 0),
        ("twisted.web.client", ("getPage",), 0),
        ("twisted.internet.protocol", ("Factory",), 0),
        ("sys", ("version_info",), 0),
        ("re", (), 0),
        ("json", (), 0),
        ("os", (), 0),
    ]


def test_names_come_from_the_host(launcher):
    import enigma
    from Plugins.Extensions.Vexilo.Tarnix import Vexilo
    from twisted.web.client import getPage

    assert launcher.eConsoleAppContainer is enigma.eConsoleAppContainer
    assert launcher.Vexilo is Vexilo
    assert launcher.getPage is getPage
    assert launcher.version_info is sys.version_info
    assert launcher.json is sys.modules["json"]


def test_flags_and_headers(launcher):
    from twisted.internet.protocol import Factory

    assert launcher.PY3 is True
    assert Factory.noisy is False
    assert list(launcher.HEADERS.items()) == [
        (b"User-Agent", b"Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) "
                        b"MAG200 stbapp ver: 2 rev: 250 Safari/533.3"),
        (b"Accept", b"*/*"),
        (b"X-User-Agent", b"Model: MAG250; Link: WiFi"),
        (b"Connection", b"keep-Alive"),
    ]


@pytest.mark.parametrize("variant, audio", [
    pytest.param({"sonaro": "present"}, True, id="sonaro present"),
    pytest.param({"sonaro": "absent"}, False, id="sonaro absent"),
    pytest.param({"sonaro": "no-screen"}, False, id="sonaro without its screen"),
])
def test_sonaro_probe(variant, audio):
    import receiver

    receiver.boot(**variant)
    import Launcher

    assert Launcher.SONARO is audio
    assert hasattr(Launcher, "SonaroScreen") is audio
    assert hasattr(Launcher, "VexiloSonaro") is audio
    if audio:
        assert Launcher.VexiloSonaro.__bases__ == (Launcher.Vexilo, Launcher.SonaroScreen)


@pytest.mark.host(sonaro="broken")
def test_a_sonaro_plugin_that_fails_otherwise_fails_the_import(rx):
    with pytest.raises(Exception) as caught:
        import Launcher  # noqa: F401
    assert not isinstance(caught.value, ImportError)
    assert "Launcher" not in sys.modules


@pytest.mark.host(ealsa=False)
def test_without_alsa_output(launcher):
    assert launcher.HAVE_EALSA is False
    assert not hasattr(launcher, "eAlsaOutput")
    assert own_names(launcher) == [n for n in BOUND_NAMES if n != "eAlsaOutput"]


@pytest.mark.parametrize("module, name, error", [
    ("Plugins.Extensions.Vexilo.commons.commons", "Ver", "cannot import name Ver"),
    ("Plugins.Extensions.Vexilo.TarnixSeriesPlayer", "VexiloSeries", "cannot import name VexiloSeries"),
    ("Components.config", "config", "cannot import name config"),
])
def test_a_missing_name_fails_the_import(rx, module, name, error):
    delattr(importlib.import_module(module), name)
    with pytest.raises(ImportError, match=f"^{error}$"):
        import Launcher  # noqa: F401
    assert "Launcher" not in sys.modules


def test_a_missing_sibling_module_fails_the_import(rx):
    sys.modules["Plugins.Extensions.Vexilo.TarnixVodPlayer"] = None
    with pytest.raises(ImportError):
        import Launcher  # noqa: F401
    assert "Launcher" not in sys.modules


def test_the_body_runs_once_per_process(launcher):
    menu_class = launcher.VexiloLauncher
    spec = importlib.util.find_spec("Launcher")
    again = importlib.util.module_from_spec(spec)
    with pytest.raises(ImportError, match="only once"):
        spec.loader.exec_module(again)
    assert not hasattr(again, "VexiloLauncher")
    assert importlib.reload(launcher) is launcher  # the interpreter skips the body
    assert sys.modules["Launcher"] is launcher and launcher.VexiloLauncher is menu_class


def test_a_failed_import_can_be_retried(rx):
    import Plugins.Extensions.Vexilo.commons.commons as commons

    version = commons.Ver
    del commons.Ver
    with pytest.raises(ImportError):
        import Launcher  # noqa: F401
    commons.Ver = version
    import Launcher

    assert Launcher.Ver == version


def test_an_import_that_ran_out_of_memory_can_be_retried(rx):
    """Imports that run out of memory while the body makes its names, each
    one allocation later than the one before; then an import with memory
    enough. Whatever the failed ones left half made, that module is whole.
    (21 attempts stay within the names, some hundred allocations: further
    on, the interpreter's own import code is not safe against running out.)"""
    import _testcapi

    spec = importlib.util.find_spec("Launcher")
    for failing in range(1, 22):
        module = importlib.util.module_from_spec(spec)
        outcome = "loaded"
        try:
            _testcapi.set_nomemory(failing, 0)
            spec.loader.exec_module(module)
        except MemoryError:
            outcome = "out of memory"
        finally:
            _testcapi.remove_mem_hooks()
        assert outcome == "out of memory"

    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    assert own_names(module) == BOUND_NAMES
    assert "Vexilo MainMenu" in module.VexiloLauncher(rx.session).skin
