# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the receiver's screen from the live widgets, as the receiver's
on-screen display would show it over the TV picture.

Every shown dialog is drawn bottom to top into the display layer: its
window background, then its visible widgets by zPosition (skin order
among equals), clipped to the window. Fills replace what is below them,
alpha included, as on the receiver's framebuffer; a widget marked
transparent draws no background. Colours are the receiver's "#AARRGGBB",
alpha 00 opaque and FF invisible. The display layer is then composited
over the stand-in TV picture.

Over every screen the receiver marks the channel audio, as receivers show
an infobar or an icon: a small box at the top right naming the channel,
playing or stopped, once a player has been started."""
import os

from enigma import eListbox, getDesktop
from PIL import Image, ImageDraw

from receiver import fonts
from receiver.tvpicture import tv_picture

DEFAULT_FOREGROUND = (255, 255, 255, 255)
DEFAULT_FONT = ("Regular", 20)

# The player mark at 1280x720 (scaled with the screen's width): its right
# edge, top and height, its longest width and its colours.
MARK_RIGHT, MARK_TOP, MARK_HEIGHT, MARK_WIDEST = 1272, 2, 32, 440
MARK_BACKGROUND = (0x27, 0x27, 0x27, 255)
MARK_TEXT = (0xDC, 0xE1, 0xE3, 255)
MARK_PLAYING = (0x4C, 0xAF, 0x50, 255)
MARK_STOPPED = (0x9A, 0xA4, 0xA8, 255)
PLAY_GLYPH, STOP_GLYPH = "\ue037", "\ue047"   # play_arrow, stop


def rgba(colour):
    """A receiver colour (gRGB) as PIL's RGBA, or None."""
    if colour is None:
        return None
    return (colour.r, colour.g, colour.b, 255 - colour.a)


def desktop_size():
    size = getDesktop(0).size()
    return (size.width(), size.height())


def shown_layouts(session):
    """The layouts of the dialogs that are on screen, bottom first."""
    return [d.layout for d in session.dialogs if getattr(d, "shown", False) and getattr(d, "layout", None) is not None]


def render(session):
    """The whole screen as an RGB image at the desktop's resolution."""
    size = desktop_size()
    osd = Image.new("RGBA", size, (0, 0, 0, 0))
    for layout in shown_layouts(session):
        _draw_window(osd, layout)
    _draw_player_mark(osd)
    return Image.alpha_composite(tv_picture(size), osd).convert("RGB")


def _player():
    """The last player the receiver started, or None."""
    from Plugins.Extensions.Vexilo import audioplayer
    return audioplayer.current


def _draw_player_mark(osd):
    player = _player()
    if player is None:
        return
    scale = osd.size[0] / 1280
    height = round(MARK_HEIGHT * scale)
    text = "%s: %s" % ("Playing" if player.playing else "Stopped", player.channel)
    font = fonts.font("Regular", round(height * 0.55))
    pad = height // 3
    width = min(round(MARK_WIDEST * scale), round(height + pad * 2 + font.getlength(text)))
    mark = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    ImageDraw.Draw(mark).rounded_rectangle((0, 0, width - 1, height - 1), radius=height // 2,
                                           fill=MARK_BACKGROUND)
    draw_text(mark, (pad, 0, pad + height, height), PLAY_GLYPH if player.playing else STOP_GLYPH,
              fonts.file_font(fonts.ICON_FONT, round(height * 0.9)), MARK_PLAYING if player.playing else MARK_STOPPED,
              "center", "center", wrap=False, icon=True)
    draw_text(mark, (pad + height, 0, width - pad, height), text, font, MARK_TEXT, "left", "center", wrap=False)
    osd.alpha_composite(mark, (round(MARK_RIGHT * scale) - width, round(MARK_TOP * scale)))


def save(session, path):
    """Renders and writes a PNG; the file is replaced in one step, so a
    viewer never sees half a picture."""
    image = render(session)
    tmp = "%s.tmp" % path
    image.save(tmp, "PNG")
    os.replace(tmp, path)
    return path


def screen_state(session):
    """What the picture depends on, comparable between two moments."""
    player = _player()
    state = [desktop_size(), player.line() if player is not None else None]
    for layout in shown_layouts(session):
        w = layout.window
        state.append((w.name, w.position, w.size, _argb(w.background)))
        for x in layout.widgets:
            state.append((x.position, x.size, x.visible, x.zPosition, x.transparent, x.text, x.font,
                          _argb(x.background), _argb(x.foreground), x.halign, x.valign,
                          tuple(x.lines) if isinstance(x, eListbox) else None,
                          x.index if isinstance(x, eListbox) else None))
    return tuple(state)


def _argb(colour):
    return None if colour is None else colour.argb()


def _draw_window(osd, layout):
    window = layout.window
    surface = Image.new("RGBA", window.size, rgba(window.background) or (0, 0, 0, 0))
    for widget in sorted(layout.widgets, key=lambda w: w.zPosition):
        if widget.visible:
            _draw_widget(surface, widget)
    osd.paste(surface, window.position)


def _draw_widget(surface, widget):
    x, y = widget.position
    width, height = widget.size
    if width <= 0 or height <= 0:
        return
    box = (x, y, x + width, y + height)
    if not widget.transparent and widget.background is not None:
        surface.paste(rgba(widget.background), box)
    family, size = widget.font or DEFAULT_FONT
    colour = rgba(widget.foreground) or DEFAULT_FOREGROUND
    if isinstance(widget, eListbox):
        _draw_list(surface, widget, box, fonts.font(family, size), colour)
    elif widget.text:
        draw_text(surface, box, widget.text, fonts.font(family, size), colour,
                  widget.halign, widget.valign, icon=fonts.is_icon_font(family))


def _draw_list(surface, widget, box, font, colour):
    """One line per entry; the entry under the cursor in inverted colours
    (the list's text colour as background), scrolled page by page."""
    x0, y0, x1, y1 = box
    item = list_item_height(widget)
    per_page = max(1, (y1 - y0) // item)
    lines, index = widget.lines, widget.index
    first = (index // per_page) * per_page
    selected_bg = rgba(widget.foreground) or DEFAULT_FOREGROUND
    selected_fg = rgba(widget.background) or (0, 0, 0, 255)
    for row, line in enumerate(lines[first:first + per_page]):
        top = y0 + row * item
        text_colour = colour
        if first + row == index:
            surface.paste(selected_bg, (x0, top, x1, top + item))
            text_colour = selected_fg
        draw_text(surface, (x0 + 10, top, x1 - 10, top + item), line, font, text_colour,
                  "left", "center", wrap=False)


def list_item_height(widget):
    """A list line's height: the skin's itemHeight, else the font's."""
    try:
        return int(widget.attributes.get("itemHeight"))
    except (TypeError, ValueError):
        ascent, descent = fonts.font(*(widget.font or DEFAULT_FONT)).getmetrics()
        return ascent + descent + 8


def draw_text(surface, box, text, font, colour, halign="left", valign="top", wrap=True, icon=False):
    """Text inside `box`, aligned and clipped to it, word-wrapped unless
    `wrap` is false. An icon glyph is centred by its ink, text by the
    font's line height."""
    x0, y0, x1, y1 = box
    width, height = x1 - x0, y1 - y0
    if width <= 0 or height <= 0:
        return
    lines = _wrap(text, font, width) if wrap else text.split("\n")
    ascent, descent = font.getmetrics()
    line_height = ascent + descent
    if icon and len(lines) == 1:
        left, top, right, bottom = font.getbbox(lines[0])
        ink_top, block = top, bottom - top
    else:
        ink_top, block = 0, line_height * len(lines)
    if valign == "center":
        start = (height - block) / 2 - ink_top
    elif valign == "bottom":
        start = height - block - ink_top
    else:
        start = -ink_top if icon else 0
    mask = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(mask)
    for i, line in enumerate(lines):
        length = font.getlength(line)
        if halign == "center":
            left = (width - length) / 2
        elif halign == "right":
            left = width - length
        else:
            left = 0
        draw.text((left, start + i * line_height), line, font=font, fill=255)
    surface.paste(colour, box, mask)


def _wrap(text, font, width):
    """Greedy word wrap; a word wider than the box keeps a line of its own."""
    lines = []
    for paragraph in text.split("\n"):
        current = ""
        for word in paragraph.split(" "):
            candidate = word if not current else current + " " + word
            if current and font.getlength(candidate) > width:
                lines.append(current)
                current = word
            else:
                current = candidate
        lines.append(current)
    return lines
