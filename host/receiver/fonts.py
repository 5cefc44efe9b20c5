# SPDX-License-Identifier: GPL-2.0-or-later
"""The fonts behind the skins' font names.

A skin names a face registered with `enigma.addFont` (the receiver
registers "Regular"; a plug-in registers its own when it starts) or an
alias of the receiver's skin (`skin.fonts`). The skin reader turns any
other name into "Regular". The receiver's own drawing (the player mark)
uses its files directly."""
import enigma
import skin

TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
ICON_FONT = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"

# The receiver skin's aliases: name -> (family, size, line height, width).
ALIASES = {"Body": ("Regular", 20, 24, 0), "ChoiceList": ("Regular", 20, 24, 0)}

_loaded = {}


def install():
    """The receiver's own face and aliases, at boot and after a restart."""
    enigma.addFont(TEXT_FONT, "Regular", 100, False)
    skin.fonts.clear()
    skin.fonts.update(ALIASES)
    skin._undefined.clear()


def face_file(family):
    return enigma._faces.get(family, enigma._faces.get("Regular", (TEXT_FONT,)))[0]


def file_font(path, size):
    from PIL import ImageFont  # only to draw: the receiver boots where Pillow is missing

    key = (path, max(1, int(size)))
    if key not in _loaded:
        try:
            _loaded[key] = ImageFont.truetype(path, key[1])
        except OSError as e:
            raise OSError("font %s cannot be loaded: %s; install fonts-dejavu-core and "
                          "fonts-material-design-icons-iconfont" % (path, e)) from None
    return _loaded[key]


def font(family, size):
    """The PIL font for a registered face and pixel size."""
    return file_font(face_file(family), size)


def is_icon_font(family):
    return face_file(family) == ICON_FONT
