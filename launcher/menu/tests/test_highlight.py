# SPDX-License-Identifier: GPL-2.0-or-later
"""The highlight: the selected box grows by 10 pixels on every side and
inverts its colours; every other entry keeps its skin geometry and colours.
Checked on the widgets the receiver holds."""
import pytest

from menu_support import boot_menu

LIGHT, DARK = "#20DCE1E3", "#20000000"
GEOMETRY = {  # normal box, selected box, title offset, glyph offset
    True: ((350, 150), (370, 170), (55, 35), (-25, 25)),
    False: ((550, 250), (570, 270), (180, 85), (15, 75)),
}


def assert_drawn(screen, hd, selected):
    from skin import parseColor

    normal, grown, (tdx, tdy), (gdx, gdy) = GEOMETRY[hd]
    for i, (x, y) in enumerate(screen.pos):
        n = i + 1
        box, title, glyph = (screen[kind + str(n)].instance for kind in ("entry_", "label_", "icon_"))
        on = i == selected
        assert box.position == ((x - 10, y - 10) if on else (x, y)), n
        assert box.size == (grown if on else normal), n
        assert box.background == parseColor(LIGHT if on else DARK), n
        assert title.position == (x + tdx, y + tdy), n
        assert (title.background, title.foreground) == (
            (parseColor(LIGHT), parseColor(DARK)) if on else (parseColor(DARK), parseColor(LIGHT))), n
        assert (glyph.background, glyph.foreground) == (
            (parseColor(LIGHT), parseColor(DARK)) if on else (parseColor(DARK), parseColor(LIGHT))), n
        assert glyph.position == (x + gdx, y + gdy) and glyph.size == (180, 100), n  # never moved or resized
        assert title.redraws == glyph.redraws == 0, n  # only boxes are invalidated


@pytest.mark.parametrize("hd", [True, False], ids=["1280x720", "1920x1080"])
@pytest.mark.parametrize("sonaro", ["present", "absent"])
def test_every_move_redraws_every_entry(hd, sonaro):
    rx, launcher, screen = boot_menu(hd=hd, sonaro=sonaro)
    assert_drawn(screen, hd, 0)
    for step in range(len(screen.list)):
        redraws = [screen["entry_%d" % (i + 1)].instance.redraws for i in range(len(screen.list))]
        assert rx.fire("right")
        assert_drawn(screen, hd, (step + 1) % len(screen.list))
        assert all(screen["entry_%d" % (i + 1)].instance.redraws == r + 1 for i, r in enumerate(redraws))


def test_first_box_selected_then_restored(menu):
    rx, launcher, screen = menu
    first, second = screen["entry_1"].instance, screen["entry_2"].instance
    assert (first.position, first.size) == ((75, 140), (370, 170))
    rx.fire("right")
    assert (first.position, first.size) == ((85, 150), (350, 150))
    assert (second.position, second.size) == ((445, 140), (370, 170))


@pytest.mark.parametrize("current", [-1, 7, 100])
def test_current_outside_the_list_selects_nothing(menu, current):
    rx, launcher, screen = menu
    screen.current = current
    screen.activeBox()
    assert_drawn(screen, True, None)


BIG = 2 ** 40


@pytest.mark.parametrize("corner, box, title", [
    ((BIG, -BIG), (BIG - 10, -BIG - 10), (BIG + 55, -BIG + 35)),
    ((2 ** 63, 2 ** 64), (2 ** 63 - 10, 2 ** 64 - 10), (2 ** 63 + 55, 2 ** 64 + 35)),
    ((True, 7), (-9, -3), (56, 42)),
], ids=["2**40", "past 64 bits", "bool"])
def test_corners_reach_the_receiver_as_the_integers_they_are(menu, corner, box, title):
    rx, launcher, screen = menu
    made = []

    def recording_point(x, y):
        made.append((x, y))
        return launcher.ePoint.__wrapped__(x, y)

    import enigma
    recording_point.__wrapped__ = enigma.ePoint
    launcher.ePoint = recording_point
    screen.pos[0] = corner
    screen.activeBox()
    assert made[:2] == [box, title]
    assert all(type(v) is int for point in made for v in point)
    assert screen["entry_1"].instance.position == box


@pytest.mark.parametrize("apart", [64, 128, 6400])
def test_numbers_that_share_a_slot_of_the_kept_numbers(menu, apart):
    """The module keeps the last number it made in each of 64 slots, picked
    by the value: corners whose numbers lie a multiple of 64 apart take the
    same slots, positive and negative, and every entry still gets its own."""
    rx, launcher, screen = menu
    (_, _, (tdx, tdy), _) = GEOMETRY[True]
    screen.pos = [(300 + i * apart, 500 - i * apart) for i in range(len(screen.list))]
    for current in range(len(screen.list)):
        screen.current = current
        screen.activeBox()
        for i, (x, y) in enumerate(screen.pos):
            grown = 10 if i == current else 0
            assert screen["entry_%d" % (i + 1)].instance.position == (x - grown, y - grown)
            assert screen["label_%d" % (i + 1)].instance.position == (x + tdx, y + tdy)


@pytest.mark.parametrize("start, key, end", [
    (BIG, "right", 0), (-BIG, "left", 6), (2 ** 64, "left", 0), (-(2 ** 64), "right", 6),
])
def test_current_outside_the_c_range_moves_like_a_python_integer(menu, start, key, end):
    rx, launcher, screen = menu
    screen.current = start
    screen.activeBox()
    assert_drawn(screen, True, None)
    rx.fire(key)
    assert screen.current == end
    assert_drawn(screen, True, end)


def test_steps_of_any_size_and_type(menu):
    rx, launcher, screen = menu
    screen.move(BIG, "forward")
    assert screen.current == 0
    screen.move(-BIG, "backwards")
    assert screen.current == 0
    screen.move(2.0, "forward")
    assert screen.current == 2.0 and type(screen.current) is float
    assert_drawn(screen, True, 2)


def test_a_receiver_that_calls_back_while_the_menu_draws(menu):
    """Forty draws, each started from inside the one before, all holding
    what they made at once: each still draws every entry."""
    rx, launcher, screen = menu
    real = launcher.parseColor
    depth = 0

    def calling_back(text):
        nonlocal depth
        if depth < 40:
            depth += 1
            screen.activeBox()
        return real(text)

    launcher.parseColor = calling_back
    try:
        screen.activeBox()
    finally:
        launcher.parseColor = real
    assert depth == 40
    assert_drawn(screen, True, 0)
