# SPDX-License-Identifier: GPL-2.0-or-later
"""Moving the highlight with the arrow actions, opening sections with "ok"
and closing with "cancel", through the receiver's action routing."""
import pytest

from menu_support import boot_menu

SEVEN = [(6, "right", 0), (0, "left", 6), (2, "right", 3), (3, "down", 6), (4, "down", 0),
         (5, "down", 0), (6, "up", 3), (1, "up", 6)]
SIX = [(3, "down", 0), (0, "up", 5), (5, "right", 0), (0, "left", 5), (0, "down", 3)]


@pytest.mark.parametrize("sonaro, cases", [("present", SEVEN), ("absent", SIX)], ids=["7 entries", "6 entries"])
def test_wrap_around(sonaro, cases):
    rx, launcher, screen = boot_menu(sonaro=sonaro)
    for start, key, end in cases:
        screen.current = start
        screen.activeBox()
        assert rx.fire(key)
        assert screen.current == end, (start, key)
        selected = screen["entry_%d" % (end + 1)].instance
        assert selected.size == (370, 170), (start, key)  # redrawn, even after wrapping


def test_only_backwards_subtracts(menu):
    rx, launcher, screen = menu
    screen.move(2, "sideways")
    assert screen.current == 2
    screen.move(step=1, direction="backwards")
    assert screen.current == 1


def test_ok_opens_each_entry(menu):
    rx, launcher, screen = menu
    for index, (title, glyph, cls) in enumerate(screen.list):
        screen.current = index
        if cls is launcher.AccountInfo:
            continue  # logs in to a portal: tested with the account screen
        assert rx.fire("ok")
        opened = rx.session.current
        assert type(opened) is cls, title
        assert rx.session.dialogs[-2] is screen
        if cls is launcher.VexiloConfig:
            assert opened.settings is (title == "Settings")
        opened.close()
        assert rx.session.current is screen and screen.current == index


def test_ok_right_after_opening_opens_live_tv(menu):
    rx, launcher, screen = menu
    rx.fire("ok")
    assert type(rx.session.current) is launcher.Vexilo


def test_cancel_closes_the_menu(menu):
    rx, launcher, screen = menu
    assert rx.fire("cancel")
    assert screen not in rx.session.dialogs
