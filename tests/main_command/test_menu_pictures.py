# SPDX-License-Identifier: GPL-2.0-or-later
"""The main menu as drawn: the highlighted box is light and 10 pixels
larger on every side, every other box dark and of its skin size."""
import pytest

from main_run import is_dark_box, is_light_box

# Box corners of the seven entries (with the channel audio entry) and the
# box size, per layout.
LAYOUTS = {
    "--hd": ((1280, 720), (350, 150),
             [(85, 150), (455, 150), (825, 150), (85, 310), (455, 310), (825, 310), (85, 470)]),
    "--fhd": ((1920, 1080), (550, 250),
              [(120, 205), (690, 205), (1260, 205), (120, 475), (690, 475), (1260, 475), (120, 745)]),
}

# picture -> the entry highlighted in it, for the keys right,down
PICTURES = [("00-start.png", 0), ("01-right.png", 1), ("02-down.png", 4)]


def inside(point, rect):
    x, y = point
    left, top, right, bottom = rect
    return left <= x < right and top <= y < bottom


@pytest.mark.timeout(180)
@pytest.mark.parametrize("layout", sorted(LAYOUTS))
def test_highlighted_box_is_light_and_larger(main_run, layout):
    size, (w, h), corners = LAYOUTS[layout]
    status, output = main_run.run(layout, "--keys", "right,down")
    assert status == 0, output
    for name, selected in PICTURES:
        picture = main_run.picture(name)
        assert picture.size == size
        sx, sy = corners[selected]
        grown = (sx - 10, sy - 10, sx + w + 10, sy + h + 10)
        for point in [(sx - 8, sy - 8), (sx + w + 7, sy - 8), (sx - 8, sy + h + 7), (sx + w + 7, sy + h + 7),
                      (sx + 3, sy + 3)]:
            assert is_light_box(picture.getpixel(point)), (name, point, picture.getpixel(point))
        assert not is_light_box(picture.getpixel((sx - 12, sy - 12))), name
        for index, (x, y) in enumerate(corners):
            if index == selected:
                continue
            for point in [(x + 3, y + 3), (x + w - 4, y + h - 4)]:
                assert is_dark_box(picture.getpixel(point)), (name, index, point, picture.getpixel(point))
            for point in [(x - 5, y - 5), (x + w + 4, y + h + 4)]:
                if not inside(point, grown):
                    assert not is_light_box(picture.getpixel(point)), (name, index, point)
