# SPDX-License-Identifier: GPL-2.0-or-later
"""The Sonaro audio plug-in: its two settings and its settings screen.

Which build of the plug-in is installed is a property of the receiver:
`receiver.variants.sonaro` ("present", "no-screen" for a build without
SonaroScreen, "broken" for one whose module fails while loading)."""
from Components.ActionMap import ActionMap
from Components.config import ConfigSelection, ConfigSubsection, config
from Components.MenuList import MenuList
from Screens.Screen import Screen

from receiver import variants

if variants.sonaro == "broken":
    raise RuntimeError("Sonaro: audio backend failed to initialise")

SINKS = [("alsasink", "ALSA"), ("pulsesink", "PulseAudio"), ("autoaudiosink", "Automatic"),
         ("fakesink", "None (silent)")]
VOLUMES = ["%.1f" % (step / 10.0) for step in range(0, 21)]

config.plugins.Sonaro = ConfigSubsection()
config.plugins.Sonaro.sync = ConfigSelection(choices=SINKS, default="alsasink")
config.plugins.Sonaro.volLevel = ConfigSelection(choices=VOLUMES, default="1.0")

SKIN_HD = """<screen name="SonaroScreen" position="center,center" size="640,240" backgroundColor="#44000000">
    <eLabel text="Sonaro" font="KelvraFont;30" position="20,10" size="600,50" foregroundColor="#20DCE1E3" transparent="1" />
    <widget name="config" font="KelvraFont;26" position="20,70" size="600,150" foregroundColor="#20DCE1E3" backgroundColor="#20000000" />
</screen>"""


class SonaroScreen(Screen):
    """The audio settings: up/down choose a setting, left/right change it."""

    skin = SKIN_HD

    def __init__(self, session):
        Screen.__init__(self, session)
        self.entries = [("Audio sink", config.plugins.Sonaro.sync), ("Volume", config.plugins.Sonaro.volLevel)]
        self["config"] = MenuList([])
        self["actions"] = ActionMap(["TarnixAction"], {
            "cancel": self.close,
            "up": self["config"].up,
            "down": self["config"].down,
            "left": lambda: self.change(-1),
            "right": lambda: self.change(1),
        }, -1)
        self.refresh()

    def refresh(self):
        self["config"].setList(["%s: %s" % (title, element.getText()) for title, element in self.entries])

    def change(self, step):
        element = self.entries[self["config"].getSelectionIndex()][1]
        choices = element.choices
        element.value = choices[(choices.index(element.value) + step) % len(choices)]
        self.refresh()


if variants.sonaro == "no-screen":
    del SonaroScreen
