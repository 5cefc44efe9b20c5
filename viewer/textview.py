# SPDX-License-Identifier: GPL-2.0-or-later
"""A compact text view of the active screen, for the terminal.

The visible texts of the top dialog are arranged in rows by their place
on screen, left to right. A label drawn in inverted colours (background
lighter than its text, as a highlighted entry is) is shown in [brackets];
in a list, the entry under the cursor is marked with ">". Icon glyphs
are left out. The receiver's player line follows the texts of a screen
that does not show it (the main menu, say), so the channel audio that
plays is always named."""
from enigma import eListbox

from receiver import fonts
from receiver.render import list_item_height


def _lightness(colour):
    if colour is None:
        return None
    return 0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b


def _highlighted(widget):
    bg, fg = _lightness(widget.background), _lightness(widget.foreground)
    return bg is not None and fg is not None and bg > fg


def _items(layout):
    """(top, height, left, text) of every visible text of a layout."""
    items = []
    for widget in layout.widgets:
        if not widget.visible or fonts.is_icon_font(widget.font[0]):
            continue
        x, y = widget.position
        height = max(widget.font[1], 1)
        if isinstance(widget, eListbox):
            step = list_item_height(widget)
            for i, line in enumerate(widget.lines):
                mark = "> " if i == widget.index else "  "
                items.append((y + (i + 0.5) * step, height, x, mark + line))
        elif widget.text.strip():
            text = " ".join(widget.text.split())
            items.append((y + widget.size[1] / 2, height, x, "[%s]" % text if _highlighted(widget) else text))
    return sorted(items)


def rows(layout):
    """The layout's texts as lines of text, top to bottom."""
    lines, row, row_top, row_height = [], [], None, 0
    for top, height, left, text in _items(layout):
        if row and top - row_top > max(row_height, height) * 0.6:
            lines.append(row)
            row = []
        if not row:
            row_top, row_height = top, height
        row.append((left, text))
    if row:
        lines.append(row)
    return ["   ".join(text for _, text in sorted(r)) for r in lines]


def describe(session):
    """The active screen's name and texts; empty when nothing is open."""
    from Plugins.Extensions.Vexilo import audioplayer

    screen = session.current
    if screen is None or getattr(screen, "layout", None) is None:
        return []
    lines = ["  " + line for line in rows(screen.layout)]
    player = audioplayer.line()
    if player and not any(player in line for line in lines):
        lines.append("  (receiver) " + player)
    return ["== %s ==" % screen.layout.window.name] + lines
