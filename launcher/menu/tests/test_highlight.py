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
