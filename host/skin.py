# SPDX-License-Identifier: GPL-2.0-or-later
"""Skin value parsing and attribute application, as the receiver's skin.py.

Colours are "#AARRGGBB" (alpha 00 opaque, FF invisible) or "#RRGGBB",
or a name registered in `colorNames`. Coordinates may be integers,
"center", or expressions on "e" (parent extent) and "c" (half of it).
"""
import re

from enigma import eLabel, gFont, gRGB, getFontFaces

colorNames = {}

# Newer skin readers of some images move a negative position to 0; others
# place the widget partly outside its parent. Set by the receiver variant.
clampNegative = False


class SkinError(Exception):
    pass


_HEX = re.compile(r"#(?:[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})\Z")


def parseColor(text):
    if not isinstance(text, str):
        raise SkinError("Color %r must be a text" % (text,))
    if text.startswith("#"):
        if not _HEX.match(text):
            raise SkinError("Color '%s' must be #aarrggbb or #rrggbb" % text)
        return gRGB(int(text[1:], 16))
    try:
        return colorNames[text]
    except KeyError:
        raise SkinError("Color '%s' must be #aarrggbb or a valid named color" % text) from None


_TERM = re.compile(r"\s*([+-]?)\s*(\d+|e|c)\s*")


def parseCoordinate(text, parent, own=0):
    text = text.strip()
    if text == "center":
        return (parent - own) // 2
    pos, total, first = 0, 0, True
    while pos < len(text):
        m = _TERM.match(text, pos)
        if not m or m.end() == pos or (not first and not m.group(1)):
            raise SkinError("invalid coordinate '%s'" % text)
        term = m.group(2)
        value = parent if term == "e" else parent // 2 if term == "c" else int(term)
        total += -value if m.group(1) == "-" else value
        pos, first = m.end(), False
    if first:
        raise SkinError("invalid coordinate '%s'" % text)
    return total


def _pair(text, what):
    parts = text.split(",")
    if len(parts) != 2:
        raise SkinError("invalid %s '%s': expected two values separated by a comma" % (what, text))
    return parts


def parseSize(text, parent):
    w, h = _pair(text, "size")
    return (parseCoordinate(w, parent[0]), parseCoordinate(h, parent[1]))


def parsePosition(text, parent, size):
    x, y = _pair(text, "position")
    x, y = parseCoordinate(x, parent[0], size[0]), parseCoordinate(y, parent[1], size[1])
    return (max(0, x), max(0, y)) if clampNegative else (x, y)


# Font aliases of the receiver's skin: name -> (family, size, line height, width).
fonts = {}
_undefined = set()   # the families already reported


def parseFont(text):
    """"Family;size", or an alias name. A family nobody registered with
    addFont draws in "Regular", and is reported once."""
    if text in fonts:
        family, size = fonts[text][:2]
        return gFont(family, size)
    family, sep, size = text.partition(";")
    if not sep or not family or not size.strip().isdigit():
        raise SkinError("invalid font '%s': expected Family;size" % text)
    if family not in getFontFaces():
        if family not in _undefined:
            from receiver import messages
            _undefined.add(family)
            messages.say("[Skin] Font '%s' is not defined, drawn in 'Regular'." % family)
        family = "Regular"
    return gFont(family, int(size))


def _bool(text):
    if text not in ("0", "1"):
        raise SkinError("invalid boolean '%s': expected 0 or 1" % text)
    return text == "1"


def _choice(text, choices, what):
    if text not in choices:
        raise SkinError("invalid %s '%s': expected one of %s" % (what, text, ", ".join(choices)))
    return text


def applyAllAttributes(widget, attributes, parent):
    """Applies a skin element's attributes to a live widget.

    `parent` is the (width, height) the coordinates are relative to.
    Unknown attributes are kept in `widget.attributes` only."""
    widget.attributes.update(attributes)
    if "size" in attributes:
        widget.size = parseSize(attributes["size"], parent)
    if "position" in attributes:
        widget.position = parsePosition(attributes["position"], parent, widget.size)
    for key, value in attributes.items():
        if key == "backgroundColor":
            widget.setBackgroundColor(parseColor(value))
        elif key == "foregroundColor":
            widget.setForegroundColor(parseColor(value))
        elif key == "font":
            widget.setFont(parseFont(value))
        elif key == "text" and isinstance(widget, eLabel):
            widget.setText(_(value))  # noqa: F821 (the receiver's translation, see receiver.language)
        elif key == "halign":
            widget.setHAlign(_choice(value, widget.HALIGNS, "halign"))
        elif key == "valign":
            widget.setVAlign(_choice(value, widget.VALIGNS, "valign"))
        elif key == "zPosition":
            try:
                widget.setZPosition(int(value))
            except ValueError:
                raise SkinError("invalid zPosition '%s'" % value) from None
        elif key == "transparent":
            widget.setTransparent(_bool(value))
