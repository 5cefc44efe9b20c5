# SPDX-License-Identifier: GPL-2.0-or-later
"""Keys reach a screen only through keymap XML read by the keymap reader,
and a skin's font is a face registered with addFont or a skin alias; any
other family draws in "Regular" and is reported."""
import pytest

from conftest import probe_screen

KEYMAP = """<keymap>
  <map context="OtherActions">
    <key id="KEY_GREEN" mapto="green" flags="m" />
    <key id="KEY_OK" mapto="ok" flags="m" />
  </map>
</keymap>"""


def keyed_screen(calls, contexts):
    from Components.ActionMap import ActionMap

    Probe = probe_screen('<screen name="Keyed" size="10,10" />')

    class Keyed(Probe):
        def __init__(self, session):
            Probe.__init__(self, session)
            self["actions"] = ActionMap(contexts, {"green": self.green, "ok": self.ok})

        def green(self):
            calls.append("green")

        def ok(self):
            calls.append("ok")

    return Keyed


@pytest.mark.parametrize("contexts, read, key, called, undefined", [
    pytest.param(["OtherActions"], True, "KEY_GREEN", ["green"], None, id="context read"),
    pytest.param(["OtherActions"], True, "KEY_RED", [], None, id="key the context does not bind"),
    pytest.param(["OtherActions"], False, "KEY_GREEN", [], "'OtherActions' -> Undefined action(s) 'green, ok'",
                 id="context missing: file not read"),
    pytest.param(["MissingActions"], True, "KEY_GREEN", [], "'MissingActions' -> Undefined action(s) 'green, ok'",
                 id="context missing from the file"),
    pytest.param(["OkCancelActions"], False, "KEY_OK", ["ok"], "'OkCancelActions' -> Undefined action(s) 'green'",
                 id="receiver's own keymap"),
])
def test_keys_are_bound_only_from_keymap_files(rx, tmp_path, contexts, read, key, called, undefined):
    import keymapparser

    path = tmp_path / "keymap.xml"
    path.write_text(KEYMAP)
    if read:
        keymapparser.readKeymap(str(path))
    calls = []
    rx.session.open(keyed_screen(calls, contexts))
    assert rx.press(key) is bool(called) and calls == called
    reports = [m for m in rx.messages if "Undefined action(s)" in m]
    assert reports == ([] if undefined is None else ["[ActionMap] Keymap(s) %s." % undefined])


def test_keys_reach_only_the_active_screen_and_a_removed_keymap_binds_nothing(rx, tmp_path):
    import keymapparser

    path = tmp_path / "keymap.xml"
    path.write_text(KEYMAP)
    keymapparser.readKeymap(str(path))
    below = []
    rx.session.open(keyed_screen(below, ["OtherActions"]))
    top = rx.session.open(probe_screen('<screen name="Top" size="10,10" />'))
    assert rx.press("KEY_GREEN") is False and below == []
    top.close()
    assert rx.press("KEY_GREEN") is True and below == ["green"]
    keymapparser.removeKeymap(str(path))
    assert rx.press("KEY_GREEN") is False and below == ["green"]


@pytest.mark.parametrize("font, registered, expected, reported", [
    pytest.param("Mine;30", True, ("Mine", 30), False, id="registered"),
    pytest.param("Body", False, ("Regular", 20), False, id="alias"),
    pytest.param("Mine;30", False, ("Regular", 30), True, id="unknown"),
])
def test_skin_fonts_come_from_addfont_or_aliases(rx, font, registered, expected, reported):
    from enigma import addFont, getFontFaces
    from Components.Label import Label
    from receiver import fonts, render

    if registered:
        addFont(fonts.ICON_FONT, "Mine", 100, False)
        assert "Mine" in getFontFaces()
    skin = '<screen name="Fonts" size="100,100"><widget name="text" font="%s" position="0,0" size="100,50" /></screen>'
    for _ in range(2):
        screen = rx.session.open(probe_screen(skin % font, text=lambda: Label("\ue037")))
        widget = screen["text"].instance
        assert widget.font == expected
        assert fonts.is_icon_font(widget.font[0]) is registered
        render.render(rx.session)
        screen.close()
    said = [m for m in rx.messages if "[Skin]" in m]
    assert said == (["[Skin] Font 'Mine' is not defined, drawn in 'Regular'."] if reported else [])
