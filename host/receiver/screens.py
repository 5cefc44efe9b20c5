# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver's own screens: the TV screen it starts on (and comes back
to after a GUI crash, saying so) and the plug-in list that green opens
there. OK in the list starts the selected plug-in."""
from Components.ActionMap import ActionMap
from Components.Label import Label
from Components.MenuList import MenuList
from Screens.Screen import Screen


class TVScreen(Screen):
    skin = """<screen name="TVScreen" position="40,40" size="1200,120" flags="wfNoBorder" backgroundColor="#ff000000">
        <widget name="message" font="Regular;22" position="0,0" size="1200,80" foregroundColor="#ffffff" backgroundColor="#80000000" transparent="1" />
        <widget name="help" font="Regular;18" position="0,84" size="1200,30" foregroundColor="#c0c0c0" backgroundColor="#80000000" transparent="1" />
    </screen>"""
    HELP = "GREEN plug-ins"

    def __init__(self, session, plugins, message=""):
        Screen.__init__(self, session)
        self.plugins = plugins
        self.crashed = bool(message)   # shown after a crash, until the plug-in list opens
        self["message"] = Label(message)
        self["help"] = Label(self.HELP)
        self["actions"] = ActionMap(["InfobarActions"], {"showPluginBrowser": self.showPluginBrowser})

    def showPluginBrowser(self):
        self.crashed = False
        self["message"].setText("")
        self.session.open(PluginBrowser, self.plugins())


class PluginBrowser(Screen):
    skin = """<screen name="PluginBrowser" position="center,center" size="600,400" title="Plug-ins" backgroundColor="#202020">
        <widget name="list" font="Regular;24" position="10,10" size="580,340" itemHeight="36" foregroundColor="#ffffff" backgroundColor="#202020" />
        <widget name="help" font="Regular;18" position="10,360" size="580,30" foregroundColor="#c0c0c0" backgroundColor="#202020" />
    </screen>"""

    def __init__(self, session, plugins):
        Screen.__init__(self, session)
        self.plugins = plugins
        self.started = False   # a plug-in was started from here
        self["list"] = MenuList([(p.name, p) for p in plugins])
        self["help"] = Label("OK start    EXIT back")
        self["actions"] = ActionMap(["OkCancelActions"], {"ok": self.run, "cancel": self.close})

    def run(self):
        entry = self["list"].getCurrent()
        if entry is not None:
            self.started = True
            entry[1](session=self.session)

