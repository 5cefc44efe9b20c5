# SPDX-License-Identifier: GPL-2.0-or-later
"""The menu's entries, box corners, components and skin text for both
layouts, with and without the audio entry."""
import os

import pytest

from menu_support import boot_menu

SKINS = os.path.join(os.path.dirname(__file__), "skins")

VARIANTS = [
    pytest.param(True, "present", "hd_audio.xml", id="1280x720 with audio"),
    pytest.param(True, "absent", "hd_no_audio.xml", id="1280x720 without audio"),
    pytest.param(False, "present", "fhd_audio.xml", id="1920x1080 with audio"),
    pytest.param(False, "absent", "fhd_no_audio.xml", id="1920x1080 without audio"),
]


@pytest.mark.parametrize("hd, sonaro, fixture", VARIANTS)
def test_skin_text_is_exact(hd, sonaro, fixture):
    rx, launcher, menu = boot_menu(hd=hd, sonaro=sonaro)
    with open(os.path.join(SKINS, fixture), encoding="utf-8") as f:
        expected = f.read().replace('text="V{}"', 'text="V%s"' % launcher.Ver)
    assert menu.skin == expected


@pytest.mark.parametrize("hd, sonaro, corners", [
    (True, "present", [(85, 150), (455, 150), (825, 150), (85, 310), (455, 310), (825, 310), (85, 470)]),
    (True, "absent", [(85, 200), (455, 200), (825, 200), (85, 360), (455, 360), (825, 360)]),
    (False, "present", [(120, 205), (690, 205), (1260, 205), (120, 475), (690, 475), (1260, 475), (120, 745)]),
    (False, "absent", [(120, 250), (690, 250), (1260, 250), (120, 520), (690, 520), (1260, 520)]),
])
def test_entries_corners_and_components(hd, sonaro, corners):
    rx, launcher, menu = boot_menu(hd=hd, sonaro=sonaro)
    titles = ["Live TV", "VODS" if hd else "Video Ondemand", "TV Shows", "Account Info", "Portals"]
    classes = [launcher.Vexilo, launcher.VexiloVod, launcher.VexiloSeries, launcher.AccountInfo,
               launcher.VexiloConfig]
    if sonaro == "present":
        titles.append("Tarnix-Sonaro")
        classes.append(launcher.VexiloSonaro)
    titles.append("Settings")
    classes.append(launcher.VexiloConfig)
    assert [entry[0] for entry in menu.list] == titles
    assert [entry[2] for entry in menu.list] == classes
    assert menu.pos == corners
    for n in range(1, len(titles) + 1):
        for kind in ("entry_", "label_", "icon_"):
            assert isinstance(menu[kind + str(n)], launcher.Label)
            assert menu[kind + str(n)].instance is not None  # bound by the layout
    assert not any(name.endswith("_0") or name.endswith("_%d" % (len(titles) + 1)) for name in menu)


def test_glyphs_become_icon_characters_when_laid_out(menu):
    rx, launcher, screen = menu
    assert screen.list[0][1] == "&#xe30c;"
    assert screen["icon_1"].instance.text == "\ue30c"
    assert screen["label_1"].instance.text == "Live TV"


@pytest.mark.parametrize("answers, grid_size, titles", [
    ([True, False, True], "350,150", ["KelvraFont;38", "KelvraFont;28"]),
    ([False, True, False], "550,250", ["KelvraFont;28", "KelvraFont;38"]),
], ids=["first answer 1280x720", "first answer 1920x1080"])
def test_changing_is_hd_answers_keep_the_first_layouts_boxes(rx, launcher, answers, grid_size, titles):
    """The first answer chooses the grid and the box size; each entry's own
    answer chooses only its title and glyph lines."""
    import itertools
    import re

    replies = itertools.chain(answers, itertools.cycle(answers[1:]))
    launcher.isHD = lambda: next(replies)
    screen = launcher.VexiloLauncher.__new__(launcher.VexiloLauncher)
    screen.pos = []
    skin = screen.buildSkin()

    assert re.findall(r'name="entry_\d" position="[-\d]+,[-\d]+" size="([\d,]+)"', skin) == [grid_size] * 7
    fonts = re.findall(r'name="label_\d" position="[-\d]+,[-\d]+" size="[\d,]+" zPosition="3" font="([^"]+)"', skin)
    assert fonts == [titles[i % 2] for i in range(7)]
    assert ('"VODS"' in skin) == answers[0]


class FormatsItsOwnWay:
    def __format__(self, spec):
        return "formatted" + spec

    def __str__(self):
        return "as str"


@pytest.mark.host(hd=True, sonaro="present")
@pytest.mark.parametrize("ver, shown", [
    ("2.1", "2.1"),
    ("2.1-\u00fcn\u00ef \u2713 \U0001f389", "2.1-\u00fcn\u00ef \u2713 \U0001f389"),
    ("a\ud800b\udfff\ud83c\udf89", "a\ud800b\udfff\ud83c\udf89"),
    (21, "21"),
    (FormatsItsOwnWay(), "formatted"),
], ids=["ascii", "non-ascii", "lone surrogates", "int", "own __format__"])
def test_version_is_written_as_str_format_gives_it(rx, launcher, ver, shown):
    launcher.Ver = ver
    screen = launcher.VexiloLauncher.__new__(launcher.VexiloLauncher)
    screen.pos = []
    with open(os.path.join(SKINS, "hd_audio.xml"), encoding="utf-8") as f:
        expected = f.read().replace('text="V{}"', 'text="V%s"' % shown)
    assert screen.buildSkin() == expected


class CountedTruth:
    """A module-level flag that counts how often its truth is asked."""

    def __init__(self, value):
        self.value, self.asked = value, 0

    def __bool__(self):
        self.asked += 1
        return self.value


@pytest.mark.host(sonaro="present")
@pytest.mark.parametrize("present", [pytest.param(True, id="with audio"), pytest.param(False, id="without audio")])
def test_build_skin_asks_sonaro_twice_as_its_twin_does(rx, launcher, present):
    """Once for the entries and once for the grid's first row."""
    launcher.SONARO = CountedTruth(present)
    screen = launcher.VexiloLauncher.__new__(launcher.VexiloLauncher)
    screen.pos = []
    screen.buildSkin()
    assert launcher.SONARO.asked == 2
    assert ("Tarnix-Sonaro" in [entry[0] for entry in screen.list]) == present
