# SPDX-License-Identifier: GPL-2.0-or-later
"""Screens and lists held to the receiver's rules: the names its Screen
takes for itself, how layout hooks are called, and how a MenuList keeps
its cursor."""
import functools

import pytest

from conftest import probe_screen

SKIN = '<screen name="Probe" size="200,200"><widget name="list" position="0,0" size="200,200" /></screen>'
BARE = '<screen name="Probe" size="200,200" />'

RECEIVER_ATTRIBUTES = {
    "skinName", "session", "parent", "onClose", "onFirstExecBegin", "onExecBegin", "onExecEnd",
    "onLayoutFinish", "onContentChanged", "onShown", "onShow", "onHide", "execing", "shown",
    "already_shown", "renderer", "helpList", "close_on_next_exec", "stand_alone", "keyboardMode",
    "desktop", "instance", "summaries", "screenPath", "screenTitle", "handledWidgets",
}


def test_screen_takes_the_receivers_names_so_a_clash_fails_here_too(rx):
    from Screens.Screen import Screen

    class Clashing(probe_screen(BARE)):
        """A method named like one of the receiver's attributes, called
        from a hook: the instance attribute shadows it."""

        def __init__(self, session):
            super().__init__(session)
            self.onLayoutFinish.append(self.showTitle)

        def screenTitle(self):
            return "mine"

        def showTitle(self):
            self.screenTitle()

    screen = Screen(rx.session)
    assert RECEIVER_ATTRIBUTES <= set(vars(screen))
    assert {"Title", "ScreenPath"} <= set(screen)
    with pytest.raises(TypeError, match="'str' object is not callable"):
        rx.session.open(Clashing)
    assert rx.session.dialogs == []


def hooked_screen(make_hook):
    """A probe screen whose one layout hook is make_hook(screen, calls)."""
    Probe = probe_screen(BARE)

    class Hooked(Probe):
        calls = []

        def __init__(self, session):
            Probe.__init__(self, session)
            self.onLayoutFinish.append(make_hook(self, self.calls))

        def record(self, what="method"):
            self.calls.append(what)

    return Hooked


@pytest.mark.parametrize("make_hook, outcome", [
    pytest.param(lambda screen, calls: screen.record, ["method"], id="bound method"),
    pytest.param(lambda screen, calls: "self.record('code text')", ["code text"], id="code text"),
    pytest.param(lambda screen, calls: lambda: screen.record(), TypeError, id="lambda"),
    pytest.param(lambda screen, calls: functools.partial(screen.record, "partial"), TypeError, id="partial"),
    pytest.param(lambda screen, calls: calls.clear, TypeError, id="builtin method"),
    pytest.param(lambda screen, calls: print, TypeError, id="builtin function"),
])
def test_layout_hooks_follow_the_receivers_rule(rx, make_hook, outcome):
    """A bound method is called; anything else goes to exec(), which runs a
    code text and refuses every other callable, so the screen never opens."""
    cls = hooked_screen(make_hook)
    if outcome is TypeError:
        with pytest.raises(TypeError, match="exec"):
            rx.session.open(cls)
        assert rx.session.dialogs == [] and cls.calls == []
    else:
        rx.session.open(cls)
        assert cls.calls == outcome


TEN = ["entry %d" % i for i in range(10)]


@pytest.mark.parametrize("entries, lines, index, current", [
    pytest.param(["new %d" % i for i in range(20)], 20, 5, "new 5", id="longer list"),
    pytest.param(["a", "b", "c"], 3, 2, "c", id="shorter list"),
    pytest.param([], 0, 0, None, id="empty list"),
    pytest.param(tuple(TEN), 0, 0, None, id="tuple shows nothing"),
])
def test_new_list_keeps_the_cursor_clamped(rx, entries, lines, index, current):
    from Components.MenuList import MenuList

    screen = rx.session.open(probe_screen(SKIN, list=lambda: MenuList(list(TEN))))
    menu = screen["list"]
    menu.moveToIndex(5)
    menu.setList(entries)
    assert (len(menu.instance.lines), menu.getSelectionIndex(), menu.instance.index, menu.getCurrent()) == \
        (lines, index, index, current)
    assert menu.list is entries


def test_list_moves_wait_for_the_layout(rx):
    from Components.MenuList import MenuList

    menu = MenuList(list(TEN))
    for move in (menu.down, menu.pageDown, lambda: menu.moveToIndex(3)):
        move()
    assert (menu.getSelectionIndex(), menu.getCurrent()) == (0, "entry 0")
    screen = rx.session.open(probe_screen(SKIN, list=lambda: menu))
    screen["list"].up()                      # wraps around once laid out
    assert (menu.getSelectionIndex(), menu.instance.index) == (9, 9)
