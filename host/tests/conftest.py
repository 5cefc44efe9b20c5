# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures of the simulated receiver's tests. Every test runs in a forked
process (the ctest is registered FORKED), so each boots its own receiver."""
import pytest

PORTAL = "http://127.0.0.1:9/c/mac=00:1A:79:00:00:01"


@pytest.fixture
def rx(tmp_path):
    import receiver

    return receiver.boot(portals=[PORTAL], log_path=str(tmp_path / "plugin.log"))


@pytest.fixture
def plugin_fonts(rx):
    """The faces the plug-in registers when it starts, for its skins."""
    from Plugins.Extensions.Vexilo import plugin

    plugin.registerFonts()


def probe_screen(skin, **components):
    """A screen class with the given skin text and components
    (name -> factory), as a plug-in would write it."""
    from Screens.Screen import Screen

    class Probe(Screen):
        def __init__(self, session):
            Screen.__init__(self, session)
            self.skin = skin
            for name, factory in components.items():
                self[name] = factory()

    return Probe


@pytest.fixture(autouse=True)
def no_logged_failures(twisted_failures):
    """Every host test fails when Twisted logged a failure."""
    return twisted_failures
