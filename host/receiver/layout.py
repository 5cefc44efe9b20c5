# SPDX-License-Identifier: GPL-2.0-or-later
"""Lays a screen out from its skin XML, as the receiver's skin reader does.

Every `<widget name="X">` binds the screen's component screen["X"]: the
component's widget is created, its own text and visibility applied, then
the skin attributes (so the skin has the last word). `<eLabel>`,
`<ePixmap>` and the clock (`<widget source="global.CurrentTime">` with a
ClockToText converter) are owned by the layout. `screen.layout.widgets`
lists every widget in skin order.
"""
import time
import xml.etree.ElementTree as ET

from enigma import eLabel, ePixmap, getDesktop
from skin import SkinError, applyAllAttributes, parseColor, parsePosition, parseSize

from Components.GUIComponent import GUIComponent

# The clock's kinds, each a function of the local time: the receiver pads
# the hour with a space (" 9:05"), and "Format:..." is a strftime format.
CLOCK_KINDS = {
    "Default": lambda t: "%2d:%02d" % (t.tm_hour, t.tm_min),
    "WithSeconds": lambda t: "%2d:%02d:%02d" % (t.tm_hour, t.tm_min, t.tm_sec),
    "Date": lambda t: time.strftime("%Y.%m.%e %A", t),
}


def clockText(kind, t):
    """The clock's text at local time `t` for a ClockToText argument."""
    if kind.startswith("Format:"):
        return time.strftime(kind[len("Format:"):], t)
    return CLOCK_KINDS[kind or "Default"](t)


class Window:
    """The screen's own window: name, position on the desktop, size,
    background colour (or None), flags and title."""

    def __init__(self, name, position, size, background, flags, title, attributes):
        self.name = name
        self.position = position
        self.size = size
        self.background = background
        self.flags = flags
        self.title = title
        self.attributes = attributes

    def setTitle(self, title):
        self.title = title


class ClockLabel(eLabel):
    """A label that always shows the current time in its format."""

    kind = "clock"

    def __init__(self, parent, kind):
        self.converter = kind
        eLabel.__init__(self, parent, None)

    @property
    def text(self):
        return clockText(self.converter, time.localtime())

    @text.setter
    def text(self, value):
        pass


class Layout:
    def __init__(self, window, widgets, missing):
        self.window = window
        self.widgets = widgets
        self.missing = missing

    def widget(self, name):
        for widget in self.widgets:
            if widget.name == name:
                return widget
        raise KeyError(name)

    def describe(self):
        """One line for the window and one per widget, for people."""
        w = self.window
        lines = ["screen %r at %s size %s background %s" % (w.name, w.position, w.size, _colour(w.background))]
        for x in self.widgets:
            lines.append(
                "  %-7s %-14s at %-11s size %-10s z %-3d %s fg %s bg %s font %s;%d text %r%s"
                % (x.kind, x.name or "-", "%d,%d" % x.position, "%dx%d" % x.size, x.zPosition,
                   "shown " if x.visible else "hidden", _colour(x.foreground), _colour(x.background),
                   x.font[0], x.font[1], x.text, " lines %r" % x.lines if hasattr(x, "lines") else ""))
        return lines


def _colour(c):
    return "-" if c is None else "#%08X" % c.argb()


def _screen_label(screen, root=None):
    name = root.get("name") if root is not None else None
    cls = type(screen).__name__
    return "'%s' (%s)" % (name, cls) if name and name != cls else "'%s'" % cls


def _clock(element, screen_label):
    if element.get("source") != "global.CurrentTime":
        raise SkinError("skin of screen %s: source '%s' was not found" % (screen_label, element.get("source")))
    convert = element.find("convert")
    kind = convert.get("type") if convert is not None else None
    arg = (convert.text or "").strip() if convert is not None else ""
    if kind != "ClockToText":
        raise SkinError("skin of screen %s: the clock needs a ClockToText converter" % screen_label)
    if arg.startswith("Format:") or arg in CLOCK_KINDS or arg == "":
        return arg
    raise SkinError("skin of screen %s: unknown ClockToText type '%s'" % (screen_label, arg))


def layoutScreen(screen, desktop=None):
    """Creates the screen's widgets from `screen.skin`; returns the Layout
    (also stored as `screen.layout`). Raises SkinError naming the screen
    (and the widget) when the skin is malformed or does not fit."""
    desktop = desktop or getDesktop(0)
    dsize = (desktop.size().width(), desktop.size().height())
    text = getattr(screen, "skin", None)
    label = _screen_label(screen)
    if not isinstance(text, str) or not text.strip():
        raise SkinError("screen %s has no skin" % label)
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        raise SkinError("skin of screen %s is not well-formed XML: %s" % (label, e)) from None
    if root.tag != "screen":
        raise SkinError("skin of screen %s: the root element is <%s>, not <screen>" % (label, root.tag))
    label = _screen_label(screen, root)

    def failing(what, e):
        return SkinError("skin of screen %s, %s: %s" % (label, what, e))

    try:
        size = parseSize(root.get("size"), dsize) if root.get("size") else dsize
        position = parsePosition(root.get("position", "0,0"), dsize, size)
        background = parseColor(root.get("backgroundColor")) if root.get("backgroundColor") else None
    except SkinError as e:
        raise failing("window", e) from None
    # A skin title is translated and becomes the screen's; else the window
    # shows the title the screen set itself.
    title = root.get("title")
    if title is not None:
        screen.setTitle(_(title))  # noqa: F821 (the receiver's translation, see receiver.language)
    window = Window(root.get("name", type(screen).__name__), position, size, background,
                    root.get("flags", ""), screen.screenTitle, dict(root.attrib))

    # First pass: every named widget must have its component.
    plan, bound = [], {}
    for element in root:
        if element.tag == "widget" and element.get("name") is not None:
            name = element.get("name")
            if name not in screen:
                raise SkinError("skin of screen %s: component with name '%s' was not found" % (label, name))
            if not isinstance(screen[name], GUIComponent):
                raise SkinError("skin of screen %s: component '%s' is not a widget component" % (label, name))
            if name not in bound:
                plan.append(("component", name))
            bound[name] = element
        elif element.tag == "widget":
            if element.get("source") is None:
                raise SkinError("skin of screen %s: a widget has neither name nor source" % label)
            plan.append(("clock", element, _clock(element, label)))
        elif element.tag in ("eLabel", "ePixmap"):
            plan.append((element.tag, element))

    # Second pass: create and skin the widgets.
    widgets, created = [], []
    try:
        for name, component in screen.items():
            if isinstance(component, GUIComponent):
                component.GUIcreate(window)
                component.instance.name = name
                created.append(component)
        for step in plan:
            if step[0] == "component":
                name = step[1]
                widget, attributes = screen[name].instance, bound[name].attrib
                what = "widget '%s'" % name
            else:
                element = step[1]
                attributes = {k: v for k, v in element.attrib.items() if k not in ("render", "source")}
                widget = ClockLabel(window, step[2]) if step[0] == "clock" else \
                    (eLabel if step[0] == "eLabel" else ePixmap)(window, element.get("name"))
                if step[0] == "eLabel":
                    widget.kind = "eLabel"
                what = "%s at position %s" % (step[0], element.get("position"))
            try:
                applyAllAttributes(widget, dict(attributes), size)
            except SkinError as e:
                raise failing(what, e) from None
            widgets.append(widget)
    except BaseException:
        for component in created:
            component.GUIdelete()
        raise
    missing = [name for name, c in screen.items() if isinstance(c, GUIComponent) and name not in bound]
    screen.layout = Layout(window, widgets, missing)
    screen.instance = window
    return screen.layout
