# SPDX-License-Identifier: GPL-2.0-or-later
"""The plug-in's entry, as the receiver's plug-in list reads it."""
import os

from enigma import addFont
from keymapparser import readKeymap, removeKeymap
from Plugins.Plugin import PluginDescriptor

PLUGIN_PATH = os.path.dirname(os.path.abspath(__file__))

# The faces the skins name, and their files.
FONTS = {
    "KelvraFont": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "Icons": "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
}


def registerFonts():
    for name, path in FONTS.items():
        addFont(path, name, 100, False)


def setUp():
    """What the plug-in binds each time it starts: its faces and its keymap."""
    registerFonts()
    keymap = os.path.join(PLUGIN_PATH, "keymap.xml")
    removeKeymap(keymap)   # bound once, however often the plug-in starts
    readKeymap(keymap)


def main(session, **kwargs):
    from Launcher import VexiloLauncher   # loaded when the plug-in starts

    setUp()
    session.open(VexiloLauncher)


def Plugins(**kwargs):
    return [PluginDescriptor(name="Vexilo", description="Live TV, films and series from a portal",
                             where=PluginDescriptor.WHERE_PLUGINMENU, icon="plugin.png", fnc=main),
            PluginDescriptor(name="Vexilo", description="Live TV, films and series from a portal",
                             where=PluginDescriptor.WHERE_EXTENSIONSMENU, fnc=main)]
