# SPDX-License-Identifier: GPL-2.0-or-later
"""Errors of the receiver reach whoever called into the menu, unchanged;
on the receiver's main loop (a key) that is a crash of its GUI."""
import pytest
from launcher.testing.host_faults import BrokenScreen, BrokenText, HostFailure, failing


@pytest.mark.parametrize("name, replacement", [
    pytest.param("isHD", failing, id="isHD"),
    pytest.param("Label", failing, id="Label"),
    pytest.param("Screen", BrokenScreen, id="Screen"),
    pytest.param("ActionMap", failing, id="ActionMap"),
])
def test_construction_errors_reach_the_opener(rx, launcher, name, replacement):
    setattr(launcher, name, replacement)
    with pytest.raises(HostFailure, match="from the receiver"):
        rx.session.open(launcher.VexiloLauncher)
    assert rx.session.dialogs == []


def attribute(name):
    def fault(monkeypatch, launcher, screen):
        monkeypatch.setattr(launcher, name, failing)
    return fault


def section(monkeypatch, launcher, screen):
    screen.list[0] = ("Live TV", "&#xe30c;", failing)


# The same errors, met by a key: the receiver's GUI crashes and comes back
# on its TV screen, from where the plug-in opens again.
@pytest.mark.parametrize("fault, key", [
    pytest.param(attribute("Label"), None, id="menu made from the plug-in list"),
    pytest.param(attribute("ActionMap"), None, id="menu's action map from the plug-in list"),
    pytest.param(section, "KEY_OK", id="section started by OK"),
    pytest.param(attribute("parseColor"), "KEY_RIGHT", id="highlight moved by RIGHT"),
    pytest.param(attribute("ePoint"), "KEY_LEFT", id="highlight moved by LEFT"),
])
def test_an_error_met_by_a_key_is_a_gui_crash(rx, launcher, monkeypatch, fault, key):
    from receiver.screens import TVScreen

    rx.show_tv()
    if key is None:
        fault(monkeypatch, launcher, None)
        rx.open_plugin()
    else:
        rx.open_plugin()
        fault(monkeypatch, launcher, rx.session.current)
        rx.press(key)
    [crash] = rx.crashes
    assert type(crash.error) is HostFailure and str(crash.error) == "from the receiver"
    with open(crash.path) as log:
        assert "HostFailure: from the receiver" in log.read()
    [tv] = rx.session.dialogs
    assert isinstance(tv, TVScreen) and tv["message"].getText() == crash.line
    monkeypatch.undo()
    assert rx.press("KEY_GREEN") and rx.press("KEY_OK")
    assert isinstance(rx.session.current, launcher.VexiloLauncher) and rx.press("KEY_RIGHT")
    assert rx.session.current.current == 1 and len(rx.crashes) == 1


def test_a_failing_section_reaches_the_ok_caller(rx, launcher):
    screen = rx.session.open(launcher.VexiloLauncher)
    screen.list[0] = ("Live TV", "&#xe30c;", failing)
    with pytest.raises(HostFailure):
        screen.ok()
    assert rx.session.current is screen
    rx.fire("right")
    assert screen.current == 1


def test_a_failing_widget_reaches_the_mover(rx, launcher):
    screen = rx.session.open(launcher.VexiloLauncher)
    launcher.parseColor = failing
    with pytest.raises(HostFailure):
        screen.keyRight()


def remove_item(name):
    def change(rx, launcher, screen):
        del screen[name]
    return change


def not_laid_out(rx, launcher, screen):
    # A screen made but not shown yet: its components have no widget.
    return launcher.VexiloLauncher(rx.session)


def replace(name, value):
    def change(rx, launcher, screen):
        setattr(launcher, name, value)
    return change


def delete(name):
    def change(rx, launcher, screen):
        delattr(launcher, name)
    return change


# A step fails before an argument that calls into Python: the first error
# reaches the caller as the receiver raised it, and no later step runs.
@pytest.mark.parametrize("change, error, text", [
    (remove_item("entry_1"), KeyError, "'entry_1'"),
    (remove_item("label_1"), KeyError, "'label_1'"),
    (remove_item("icon_1"), KeyError, "'icon_1'"),
    (remove_item("label_4"), KeyError, "'label_4'"),
    (not_laid_out, AttributeError, "'NoneType' object has no attribute 'move'"),
    (replace("ePoint", failing), HostFailure, "from the receiver"),
    (replace("eSize", failing), HostFailure, "from the receiver"),
    (replace("parseColor", failing), HostFailure, "from the receiver"),
    (replace("isHD", failing), HostFailure, "from the receiver"),
    (delete("ePoint"), NameError, "name 'ePoint' is not defined"),
    (delete("eSize"), NameError, "name 'eSize' is not defined"),
    (delete("parseColor"), NameError, "name 'parseColor' is not defined"),
    (delete("isHD"), NameError, "name 'isHD' is not defined"),
], ids=["no entry_1", "no label_1", "no icon_1", "no label_4", "not laid out", "ePoint raises",
        "eSize raises", "parseColor raises", "isHD raises", "no ePoint", "no eSize", "no parseColor",
        "no isHD"])
def test_a_failing_step_of_the_highlight_reaches_the_caller(rx, launcher, change, error, text):
    screen = rx.session.open(launcher.VexiloLauncher)
    screen = change(rx, launcher, screen) or screen
    with pytest.raises(error) as caught:
        screen.activeBox()
    assert str(caught.value) == text
    assert caught.value.__context__ is None


@pytest.mark.parametrize("change, call, error, text", [
    (delete("fileExists"), "checkTmp", NameError, "name 'fileExists' is not defined"),
    (delete("fileExists"), "_VexiloLauncher__delTmp", NameError, "name 'fileExists' is not defined"),
    (remove_item("entry_2"), "keyRight", KeyError, "'entry_2'"),
    (delete("Label"), "buildSkin", NameError, "name 'Label' is not defined"),
    (delete("Ver"), "buildSkin", NameError, "name 'Ver' is not defined"),
    (replace("Ver", BrokenText()), "buildSkin", HostFailure, "from the receiver"),
    (delete("VexiloSeries"), "buildSkin", NameError, "name 'VexiloSeries' is not defined"),
], ids=["checkTmp without fileExists", "__delTmp without fileExists", "move without entry_2",
        "buildSkin without Label", "buildSkin without Ver", "Ver cannot be written", "buildSkin without VexiloSeries"])
def test_other_failing_steps_reach_the_caller(rx, launcher, change, call, error, text):
    screen = rx.session.open(launcher.VexiloLauncher)
    change(rx, launcher, screen)
    if call == "buildSkin":
        screen.pos = []
    with pytest.raises(error) as caught:
        getattr(screen, call)()
    assert str(caught.value) == text


def test_ok_without_the_entry_list(rx, launcher):
    screen = rx.session.open(launcher.VexiloLauncher)
    del screen.list
    with pytest.raises(AttributeError, match="'list'"):
        screen.ok()
    assert rx.session.current is screen


class RecordingList(list):
    def append(self, item):
        super().append(("recorded", item))


@pytest.mark.parametrize("pos, error", [
    ((), AttributeError), (None, AttributeError), (RecordingList(), None)],
    ids=["tuple", "None", "list subclass"])
def test_build_skin_appends_corners_as_pos_itself_appends(rx, launcher, pos, error):
    screen = rx.session.open(launcher.VexiloLauncher)
    screen.pos = pos
    if error:
        with pytest.raises(error, match="has no attribute 'append'"):
            screen.buildSkin()
    else:
        screen.buildSkin()
        assert pos and all(kind == "recorded" for kind, _ in pos)
