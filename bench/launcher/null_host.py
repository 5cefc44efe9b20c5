# SPDX-License-Identifier: GPL-2.0-or-later
"""A do-nothing receiver for the benchmark: every module the extension
imports, as cheap Python. Screens are dicts with hook lists, every label is
laid out already and its widget's methods do nothing, points, sizes and
colours are made and dropped, and getPage hands back a request that only
accepts its callbacks."""
import sys
import types


class Screen(dict):
    def __init__(self, session):
        dict.__init__(self)
        self.session = session
        self.onLayoutFinish = []
        self.onFirstExecBegin = []
        self.onClose = []

    def close(self, *retval):
        pass


class Widget:
    def move(self, point):
        pass

    def resize(self, size):
        pass

    def setBackgroundColor(self, colour):
        pass

    def setForegroundColor(self, colour):
        pass

    def invalidate(self):
        pass


class Label:
    def __init__(self, text=""):
        self.instance = Widget()

    def setText(self, text):
        pass

    def show(self):
        pass

    def hide(self):
        pass


class ActionMap:
    def __init__(self, contexts, actions, prio=0):
        pass


class ePoint:
    __slots__ = ()

    def __init__(self, x, y):
        pass


class eSize:
    __slots__ = ()

    def __init__(self, width, height):
        pass


class gRGB:
    __slots__ = ()


def parseColor(text):
    return gRGB()


class eConsoleAppContainer:
    pass


class eAlsaOutput:
    instance = object()

    @staticmethod
    def getInstance():
        return eAlsaOutput.instance


def fileExists(path):
    return True


def isHD():
    return True


def log(text):
    pass


def readFromFile(path):
    return "<screen />"


class Entry:
    def __init__(self, **names):
        self.__dict__.update(names)


MAC = "00:1A:79:00:00:01"
conf = Entry(portal=Entry(value=0),
             portals=[Entry(portal=Entry(value="http://127.0.0.1:8780/c/?mac=" + MAC))])
config = Entry(plugins=Entry(Sonaro=Entry(sync=Entry(value="alsasink"), volLevel=Entry(value="1.0"))))


class Nav:
    def getCurrentlyPlayingServiceReference(self):
        return None


class Session:
    nav = Nav()

    def open(self, cls, *args, **kwargs):
        pass


class Request:
    """What getPage returns: it takes the handlers and never fires."""

    def addCallback(self, callback, *args):
        return self

    def addErrback(self, errback, *args):
        return self


def getPage(url, headers=None):
    return Request()


class Vexilo(Screen):
    def __init__(self, session):
        Screen.__init__(self, session)
        self["list"] = Label()
        self["status"] = Label()
        self.inGeneres, self.inChannels, self.inProgress = True, False, False

    def exit(self):
        pass

    ok = keyUp = keyDown = keyLeft = keyRight = resetAudio = rePlay = exit

    def reloadToken(self, callback=None):
        pass

    def runCmdAndSaveProcessIdToFile(self, cmd, path, mode):
        pass


class SonaroScreen(Screen):
    pass


class VexiloConfig(Screen):
    pass


class VexiloVod(Screen):
    pass


class VexiloSeries(Screen):
    pass


class Factory:
    noisy = True


MODULES = {
    "Screens.Screen": {"Screen": Screen},
    "Components.ActionMap": {"ActionMap": ActionMap},
    "Components.Label": {"Label": Label},
    "Components.config": {"config": config},
    "enigma": {"eSize": eSize, "ePoint": ePoint, "eConsoleAppContainer": eConsoleAppContainer,
               "eAlsaOutput": eAlsaOutput},
    "skin": {"parseColor": parseColor},
    "Tools.Directories": {"fileExists": fileExists},
    "Plugins.Extensions.Vexilo.commons.commons": {"isHD": isHD, "Ver": "1.0", "conf": conf, "log": log,
                                                  "readFromFile": readFromFile},
    "Plugins.Extensions.Vexilo.Tarnix": {"Vexilo": Vexilo, "VexiloConfig": VexiloConfig},
    "Plugins.Extensions.Vexilo.TarnixVodPlayer": {"VexiloVod": VexiloVod},
    "Plugins.Extensions.Vexilo.TarnixSeriesPlayer": {"VexiloSeries": VexiloSeries},
    "Plugins.Extensions.Sonaro.plugin": {"SonaroScreen": SonaroScreen},
    "twisted.web.client": {"getPage": getPage},
    "twisted.internet.protocol": {"Factory": Factory},
}


def install():
    """Puts the modules (and their parent packages) into sys.modules."""
    for name, names in MODULES.items():
        parts = name.split(".")
        for i in range(1, len(parts) + 1):
            sys.modules.setdefault(".".join(parts[:i]), types.ModuleType(".".join(parts[:i])))
        sys.modules[name].__dict__.update(names)
