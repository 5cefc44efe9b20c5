"""The fonts behind the skins' font names.

The plug-in's skins name two fonts: "KelvraFont" for text and "Icons",
whose private-use code points are Material Design icons. Any other name
falls back to the text font, as a receiver falls back to its default."""
from PIL import ImageFont

TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
ICON_FONT = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"

FAMILIES = {
    "KelvraFont": TEXT_FONT,
    "Regular": TEXT_FONT,
    "Icons": ICON_FONT,
}

_loaded = {}


def font(family, size):
    """The PIL font for a skin font name and pixel size."""
    key = (family, int(size))
    if key not in _loaded:
        path = FAMILIES.get(family, TEXT_FONT)
        try:
            _loaded[key] = ImageFont.truetype(path, max(1, int(size)))
        except OSError as e:
            raise OSError("font %s (%s) cannot be loaded: %s; install fonts-dejavu-core and "
                          "fonts-material-design-icons-iconfont" % (family, path, e)) from None
    return _loaded[key]


def is_icon_font(family):
    return FAMILIES.get(family) == ICON_FONT
