# SPDX-License-Identifier: GPL-2.0-or-later
"""What a plug-in's `Plugins(**kwargs)` returns: one descriptor per place
the receiver offers the plug-in. Calling a descriptor calls its function
(for the plug-in menu: with session=)."""


class PluginDescriptor:
    WHERE_EXTENSIONSMENU = 2
    WHERE_MAINMENU = 3
    WHERE_PLUGINMENU = 4
    WHERE_MENU = 5
    WHERE_AUTOSTART = 6
    WHERE_SESSIONSTART = 8

    def __init__(self, name="Plugin", where=None, description="", icon=None, fnc=None,
                 wakeupfnc=None, needsRestart=None, internal=False, weight=0):
        self.name = name
        self.where = where if isinstance(where, list) else [where]
        self.description = description
        self.icon = icon
        self._fnc = fnc
        self.wakeupfnc = wakeupfnc
        self.needsRestart = needsRestart
        self.internal = internal
        self.weight = weight
        self.path = None

    def updateIcon(self, path):
        self.path = path

    def __call__(self, *args, **kwargs):
        if self._fnc is None:
            raise RuntimeError("plug-in %s has no function" % self.name)
        return self._fnc(*args, **kwargs)

    def __repr__(self):
        return "<PluginDescriptor %s>" % self.name
