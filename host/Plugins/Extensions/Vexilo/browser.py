# SPDX-License-Identifier: GPL-2.0-or-later
"""The plug-in's list screen: a title, a list, a status line, a player
line and a footer naming the keys, with the remote's arrows, OK and EXIT
in the "TarnixAction" context."""
from Components.ActionMap import ActionMap
from Components.Label import Label
from Components.MenuList import MenuList
from Screens.Screen import Screen

from Plugins.Extensions.Vexilo.commons.commons import isHD, readFromFile


def skinPath(name):
    """The skin file of a screen for the current resolution."""
    return "assets/skin/HD/%s.xml" % name if isHD() else "assets/skin/FHD/%sFHD.xml" % name


class BrowserScreen(Screen):
    FOOTER = "OK select    EXIT back"

    def __init__(self, session, title, extraActions=None):
        Screen.__init__(self, session)
        self.session = session
        self.skin = readFromFile(skinPath("TarnixBrowser"))
        self["title"] = Label(title)
        self["list"] = MenuList([])
        self["status"] = Label("")
        self["player"] = Label("")
        self["footer"] = Label(self.FOOTER)
        self["actions"] = ActionMap(["TarnixAction"], {
            "cancel": self.exit,
            "ok": self.ok,
            "up": self.keyUp,
            "down": self.keyDown,
            "left": self.keyLeft,
            "right": self.keyRight,
            **(extraActions or {}),
        }, -1)

    def isOpen(self):
        """False once the screen has been closed (late replies are dropped)."""
        return "session" in self.__dict__

    def showList(self, entries=None):
        if entries is not None:
            self["list"].setList(entries)
        self["status"].hide()
        self["list"].show()

    def showStatus(self, text):
        self["list"].hide()
        self["status"].show()
        self["status"].setText(text)

    def ok(self):
        pass

    def exit(self):
        self.close()

    def keyUp(self):
        self["list"].up()

    def keyDown(self):
        self["list"].down()

    def keyLeft(self):
        self["list"].pageUp()

    def keyRight(self):
        self["list"].pageDown()
