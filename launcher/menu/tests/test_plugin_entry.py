# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver starts the plug-in through its plug-in list entry, which
registers the skins' fonts, reads the plug-in's keymap and opens the
menu. Opened any other way, the menu gets no keys and draws in
"Regular", and the receiver says so."""
import pytest

ACTIONS = ["cancel", "ok", "up", "down", "left", "right", "green"]


@pytest.mark.parametrize("through_entry", [
    pytest.param(True, id="plug-in list entry"),
    pytest.param(False, id="menu opened directly"),
])
def test_the_entry_gives_the_menu_its_fonts_and_keys(rx, launcher, through_entry):
    from enigma import getFontFaces
    from Plugins.Plugin import PluginDescriptor
    from receiver import plugins
    from receiver.screens import PluginBrowser, TVScreen
    from Tools.KeyBindings import queryKeyBinding

    rx.show_tv()
    if through_entry:
        [entry] = [d for d in plugins.menu() if d.name == "Vexilo"]
        assert PluginDescriptor.WHERE_PLUGINMENU in entry.where
        assert rx.press("KEY_GREEN") and isinstance(rx.session.current, PluginBrowser)
        assert rx.press("KEY_OK")
    else:
        rx.session.open(launcher.VexiloLauncher)
    menu = rx.session.current
    assert isinstance(menu, launcher.VexiloLauncher)
    assert {"KelvraFont", "Icons"} <= set(getFontFaces()) if through_entry else "KelvraFont" not in getFontFaces()
    assert all(queryKeyBinding("TarnixAction", a) for a in ACTIONS) is through_entry
    assert rx.press("KEY_RIGHT") is through_entry and menu.current == (1 if through_entry else 0)
    reports = [m for m in rx.messages if "Undefined action(s)" in m or "[Skin]" in m]
    if through_entry:
        assert reports == []
        assert rx.press("KEY_EXIT") and isinstance(rx.session.current, PluginBrowser)
        assert rx.press("KEY_EXIT") and isinstance(rx.session.current, TVScreen)
    else:
        prefix = "[ActionMap] Keymap(s) 'TarnixAction' -> Undefined action(s) '"
        [undefined] = [r[len(prefix):-2] for r in reports if r.startswith(prefix)]
        assert set(undefined.split(", ")) == {"cancel", "ok", "up", "down", "left", "right"}
        assert "[Skin] Font 'KelvraFont' is not defined, drawn in 'Regular'." in reports
        assert "[Skin] Font 'Icons' is not defined, drawn in 'Regular'." in reports
