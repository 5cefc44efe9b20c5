# SPDX-License-Identifier: GPL-2.0-or-later
"""Laying screens out from skin XML: widgets bound to components, the
skin's last word, host-owned widgets, and the errors a receiver gives."""
import re

import pytest

from conftest import probe_screen

SKIN = """<screen name="Probe Screen" position="center,center" size="640,360" flags="wfNoBorder" backgroundColor="#44000000">
    <eLabel text="Header" font="KelvraFont;35" position="3,-5" size="164,100" backgroundColor="#272727" zPosition="-1" transparent="1" />
    <widget source="global.CurrentTime" render="Label" font="KelvraFont;35" position="400,10" size="213,64" halign="right" valign="center">
        <convert type="ClockToText">Default</convert>
    </widget>
    <widget name="title" text="Live TV" font="KelvraFont;28" position="55,35" size="350,84" foregroundColor="#20DCE1E3" backgroundColor="#20000000" halign="center" valign="center" zPosition="3" transparent="1" />
    <widget name="icon" text="&#xe30c;" font="Icons;70" position="center,200" size="180,100" />
    <widget name="note" position="10,300" size="300,40" />
</screen>"""


def labels(**texts):
    from Components.Label import Label

    return {name: (lambda t=text: Label(t)) for name, text in texts.items()}


@pytest.mark.parametrize("hd, window", [(True, (320, 180)), (False, (640, 360))])
def test_widgets_take_skin_geometry_colours_text_and_font(rx, plugin_fonts, hd, window):
    from skin import parseColor

    rx.hd = hd
    screen = rx.session.open(probe_screen(SKIN, **labels(title="component text", icon="", note="own text", spare="x")))
    layout = screen.layout
    assert (layout.window.name, layout.window.position, layout.window.size) == ("Probe Screen", window, (640, 360))
    assert layout.window.background == parseColor("#44000000")
    assert [(w.kind, w.name) for w in layout.widgets] == [
        ("eLabel", None), ("clock", None), ("widget", "title"), ("widget", "icon"), ("widget", "note")]

    title = screen["title"].instance
    assert title is layout.widget("title")
    assert (title.position, title.size, title.font) == ((55, 35), (350, 84), ("KelvraFont", 28))
    assert (title.foreground, title.background) == (parseColor("#20DCE1E3"), parseColor("#20000000"))
    assert (title.halign, title.valign, title.zPosition, title.transparent) == ("center", "center", 3, True)
    assert title.text == "Live TV"                      # the skin's text wins
    assert screen["icon"].instance.text == "\ue30c"     # one character
    assert screen["icon"].instance.position == (230, 200)
    assert screen["note"].instance.text == "own text"   # no skin text: the component's
    header = layout.widgets[0]
    assert (header.text, header.position, header.zPosition, header.foreground) == ("Header", (3, -5), -1, None)
    assert re.fullmatch(r"\d\d:\d\d", layout.widgets[1].text)
    assert all(w.redraws == 0 and w.visible for w in layout.widgets)
    # a component the skin does not place still gets a widget, off the list
    assert screen["spare"].instance is not None and layout.missing == ["spare"]


def test_component_state_before_and_after_layout_reaches_the_widget(rx):
    from enigma import ePoint, eSize
    from skin import parseColor

    Probe = probe_screen(SKIN, **labels(title="", icon="", note="before"))

    class Hidden(Probe):
        def __init__(self, session):
            Probe.__init__(self, session)
            self["note"].hide()

    screen = rx.session.open(Hidden)
    note = screen["note"]
    assert note.visible is False and note.instance.visible is False
    note.setText("after")
    note.show()
    assert (note.instance.text, note.instance.visible, note.getText(), note.text) == ("after", True, "after", "after")

    box = screen["title"].instance
    box.move(ePoint(75, 140))
    box.resize(eSize(370, 170))
    box.setBackgroundColor(parseColor("#20DCE1E3"))
    box.setForegroundColor(parseColor("#20000000"))
    box.invalidate()
    box.invalidate()
    assert (box.position, box.size, box.redraws) == ((75, 140), (370, 170), 2)
    assert (box.background.argb(), box.foreground.argb()) == (0x20DCE1E3, 0x20000000)
    with pytest.raises(TypeError):
        box.move((1, 2))
    with pytest.raises(TypeError):
        box.setBackgroundColor("#20DCE1E3")


def _skin(body, root='<screen name="Bad" size="100,100">'):
    return root + body + "</screen>"


@pytest.mark.parametrize("skin, components, words", [
    ('<screen name="Bad"><widget name="title"></screen>', ["title"], ["Probe", "not well-formed"]),
    ("", [], ["Probe", "no skin"]),
    (_skin('<widget name="title" position="0,0" size="10,10" /><widget name="ghost" />'), ["title"],
     ["'Bad' (Probe)", "'ghost'"]),
    (_skin('<widget name="title" backgroundColor="#2000" />'), ["title"], ["widget 'title'", "#2000"]),
    (_skin('<widget name="title" font="KelvraFont" />'), ["title"], ["widget 'title'", "KelvraFont"]),
    (_skin('<widget name="title" position="1;2" />'), ["title"], ["widget 'title'", "1;2"]),
    (_skin('<widget name="title" halign="middle" />'), ["title"], ["widget 'title'", "middle"]),
    (_skin('<widget source="global.CurrentTime" render="Label" />'), [], ["'Bad'", "ClockToText"]),
    (_skin('<widget source="session.Event" render="Label" />'), [], ["'Bad'", "session.Event"]),
    ("<skin><screen /></skin>", [], ["Probe", "<skin>"]),
], ids=["malformed", "empty", "no-component", "colour", "font", "position", "halign", "clock", "source", "root"])
def test_skin_errors_name_screen_and_widget_and_open_nothing(rx, skin, components, words):
    from skin import SkinError

    base = rx.session.open(probe_screen(_skin("")))
    with pytest.raises(SkinError) as caught:
        rx.session.open(probe_screen(skin, **labels(**{c: "" for c in components})))
    for word in words:
        assert word in str(caught.value)
    assert rx.session.dialogs == [base]


@pytest.mark.parametrize("text, argb", [("#20DCE1E3", 0x20DCE1E3), ("#ff000000", 0xFF000000), ("#DCE1E3", 0x00DCE1E3)])
def test_parse_color(text, argb):
    from enigma import gRGB
    from skin import parseColor

    colour = parseColor(text)
    assert colour.argb() == argb and colour == gRGB(argb) and colour != gRGB(argb ^ 1)


@pytest.mark.parametrize("text", ["20DCE1E3", "#20DCE1E", "#GG000000", "", "#20DCE1E3 ", "#", "nocolour"])
def test_parse_color_rejects_malformed_text(text):
    from skin import SkinError, parseColor

    with pytest.raises(SkinError, match="Color"):
        parseColor(text)


def test_menu_list_widget_shows_lines_and_cursor(rx):
    from Components.MenuList import MenuList

    skin = _skin('<widget name="list" position="0,0" size="100,100" font="KelvraFont;20" />')
    screen = rx.session.open(probe_screen(skin, list=lambda: MenuList([("News", 1), ("Sport", 2), "Music"])))
    entries, widget = screen["list"], screen["list"].instance
    assert (widget.lines, widget.index, entries.getCurrent()) == (["News", "Sport", "Music"], 0, ("News", 1))
    entries.up()                           # wraps to the end
    assert (widget.index, entries.getCurrent()) == (2, "Music")
    entries.setList(["One"])
    assert (widget.lines, widget.index, entries.getCurrent()) == (["One"], 0, "One")


@pytest.mark.parametrize("clamp, position", [
    pytest.param(False, (3, -5), id="kept as written"),
    pytest.param(True, (3, 0), id="clamped to 0"),
])
def test_negative_position_follows_the_receiver_variant(tmp_path, clamp, position):
    import receiver

    rx = receiver.boot(clamp=clamp, log_path=str(tmp_path / "log"))
    layout = rx.session.open(probe_screen(SKIN, **labels(title="", icon="", note=""))).layout
    assert layout.widgets[0].position == position


@pytest.mark.parametrize("kind, clock", [
    pytest.param("Default", " 9:05", id="default pads the hour with a space"),
    pytest.param("", " 9:05", id="no argument"),
    pytest.param("WithSeconds", " 9:05:07", id="with seconds"),
    pytest.param("Format:%H:%M", "09:05", id="strftime format"),
])
def test_clock_text(kind, clock):
    import time

    from receiver.layout import clockText

    t = time.struct_time((2026, 12, 14, 9, 5, 7, 0, 348, 0))
    assert clockText(kind, t) == clock
    assert clockText(kind, time.struct_time((2026, 12, 14, 21, 5, 7, 0, 348, 0))).startswith("21:05")


def test_skin_text_and_title_pass_through_the_translation(rx):
    from receiver import language

    language.install(lambda text: "[%s]" % text)
    skin = SKIN.replace('flags="wfNoBorder"', 'title="Menu"')
    screen = rx.session.open(probe_screen(skin, **labels(title="own", icon="", note="own")))
    texts = {w.name or w.kind: w.text for w in screen.layout.widgets}
    assert (texts["eLabel"], texts["title"], texts["note"]) == ("[Header]", "[Live TV]", "own")
    assert (screen.layout.window.title, screen.getTitle(), screen["Title"].text) == ("[Menu]", "[Menu]", "[Menu]")
