# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver's native GUI and system types, as Python stand-ins.

Points, sizes, colours and fonts are small value types; eWidget and its
subclasses are the live widgets the layout creates for a screen; the
process container runs shell commands on the Twisted reactor.
"""
import signal
from urllib.parse import quote


class ePoint:
    def __init__(self, x=0, y=0):
        self._x, self._y = int(x), int(y)

    def x(self):
        return self._x

    def y(self):
        return self._y

    def __eq__(self, other):
        return isinstance(other, ePoint) and (self._x, self._y) == (other._x, other._y)

    def __hash__(self):
        return hash(("ePoint", self._x, self._y))

    def __repr__(self):
        return "ePoint(%d, %d)" % (self._x, self._y)


class eSize:
    def __init__(self, width=0, height=0):
        self._w, self._h = int(width), int(height)

    def width(self):
        return self._w

    def height(self):
        return self._h

    def __eq__(self, other):
        return isinstance(other, eSize) and (self._w, self._h) == (other._w, other._h)

    def __hash__(self):
        return hash(("eSize", self._w, self._h))

    def __repr__(self):
        return "eSize(%d, %d)" % (self._w, self._h)


class gRGB:
    """A colour as the receiver keeps it: alpha 0 is opaque, 0xFF invisible."""

    def __init__(self, *args):
        """gRGB(argb), gRGB(other) or gRGB(r, g, b[, a])."""
        if len(args) == 1 and isinstance(args[0], gRGB):
            r, g, b, a = args[0].r, args[0].g, args[0].b, args[0].a
        elif len(args) == 1:
            argb = int(args[0])
            if not 0 <= argb <= 0xFFFFFFFF:
                raise ValueError("colour out of range: %r" % (args[0],))
            a, r, g, b = argb >> 24 & 0xFF, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF
        elif len(args) in (3, 4):
            r, g, b, a = (tuple(args) + (0,))[:4]
        else:
            raise TypeError("gRGB takes an argb value, a gRGB or r, g, b[, a]")
        for part in (r, g, b, a):
            if not 0 <= int(part) <= 0xFF:
                raise ValueError("colour component out of range: %r" % (part,))
        self.r, self.g, self.b, self.a = int(r), int(g), int(b), int(a)

    def argb(self):
        return self.a << 24 | self.r << 16 | self.g << 8 | self.b

    def __eq__(self, other):
        return isinstance(other, gRGB) and self.argb() == other.argb()

    def __hash__(self):
        return hash(("gRGB", self.argb()))

    def __repr__(self):
        return "gRGB(#%08X)" % self.argb()


class gFont:
    def __init__(self, family, pointSize):
        self.family, self.pointSize = str(family), int(pointSize)

    def __repr__(self):
        return "gFont(%r, %d)" % (self.family, self.pointSize)


def _require(value, kind, what):
    if not isinstance(value, kind):
        raise TypeError("%s expects %s, got %s" % (what, kind.__name__, type(value).__name__))
    return value


class eWidget:
    """A live widget: geometry, colours, text, font and visibility.

    Positions are relative to the screen's window, as in the skin."""

    kind = "widget"
    HALIGNS = ("left", "center", "right", "block")
    VALIGNS = ("top", "center", "bottom")

    def __init__(self, parent=None, name=None):
        self.parent = parent
        self.name = name
        self.position = (0, 0)
        self.size = (0, 0)
        self.background = None
        self.foreground = None
        self.text = ""
        self.font = ("Regular", 20)
        self.halign = "left"
        self.valign = "top"
        self.zPosition = 0
        self.transparent = False
        self.visible = True
        self.redraws = 0
        self.attributes = {}

    def move(self, pos):
        _require(pos, ePoint, "move")
        self.position = (pos.x(), pos.y())

    def resize(self, size):
        _require(size, eSize, "resize")
        self.size = (size.width(), size.height())

    def setBackgroundColor(self, colour):
        self.background = _require(colour, gRGB, "setBackgroundColor")

    def setForegroundColor(self, colour):
        self.foreground = _require(colour, gRGB, "setForegroundColor")

    def setFont(self, font):
        _require(font, gFont, "setFont")
        self.font = (font.family, font.pointSize)

    def setHAlign(self, align):
        self.halign = self.HALIGNS[align] if isinstance(align, int) else align

    def setVAlign(self, align):
        self.valign = self.VALIGNS[align] if isinstance(align, int) else align

    def setZPosition(self, z):
        self.zPosition = int(z)

    def setTransparent(self, transparent):
        self.transparent = bool(transparent)

    def invalidate(self):
        self.redraws += 1

    def show(self):
        self.visible = True

    def hide(self):
        self.visible = False

    def isVisible(self):
        return self.visible

    def setText(self, text):
        self.text = "" if text is None else str(text)

    def getText(self):
        return self.text

    def __repr__(self):
        return "<%s %s %r at %r size %r>" % (type(self).__name__, self.kind, self.name, self.position, self.size)


class eLabel(eWidget):
    pass


class ePixmap(eWidget):
    kind = "ePixmap"


class eListbox(eWidget):
    """A list widget; its content object supplies the lines and the cursor."""

    def __init__(self, parent=None, name=None):
        eWidget.__init__(self, parent, name)
        self.content = None

    def setContent(self, content):
        self.content = content

    @property
    def lines(self):
        return self.content.lines() if self.content is not None else []

    @property
    def index(self):
        return self.content.index if self.content is not None else 0


class eServiceReference:
    """A service reference; its text form is "type:flags:...:path"."""

    idDVB, idServiceMP3 = 1, 4097

    def __init__(self, type_or_text=1, flags=0, path=""):
        if isinstance(type_or_text, str):
            self._text = type_or_text
        else:
            self._text = "%d:%d:0:0:0:0:0:0:0:0:%s" % (type_or_text, flags, quote(path, safe="/"))

    def toString(self):
        return self._text

    def getPath(self):
        return self._text.split(":", 10)[10] if self._text.count(":") >= 10 else ""

    def __str__(self):
        return self._text

    def __eq__(self, other):
        return isinstance(other, eServiceReference) and self._text == other._text

    def __hash__(self):
        return hash(self._text)

    def __repr__(self):
        return "eServiceReference(%r)" % self._text


class eDesktop:
    def __init__(self, size):
        self._size = size

    def size(self):
        return self._size

    def resize(self, size):
        self._size = _require(size, eSize, "resize")


_desktop = eDesktop(eSize(1280, 720))


def getDesktop(screen=0):
    return _desktop


class eAlsaOutput:
    """The receiver's ALSA output; only some images provide it."""

    _instance = None

    @classmethod
    def getInstance(cls):
        if cls._instance is None:
            cls._instance = cls()
        return cls._instance

    def running(self):
        return True


def _call_all(callbacks, *args):
    for callback in list(callbacks):
        callback(*args)


class eConsoleAppContainer:
    """Runs a command in a session of its own, as a receiver does
    (receiver.console has the rules): execute(cmdline) runs /bin/sh -c
    cmdline, execute(path, argv0, ...) runs path with that argument
    vector. The callback lists are the receiver's: dataAvail gets standard
    output and error, stdoutAvail and stderrAvail one of them (bytes, a
    piece at a time), dataSent 0 after each write, appClosed the exit code
    (0 when a signal ended the command; nothing after kill)."""

    def __init__(self):
        from receiver.console import Console  # the receiver package imports this module

        self._console = Console()

    dataAvail = property(lambda self: self._console.dataAvail)
    stdoutAvail = property(lambda self: self._console.stdoutAvail)
    stderrAvail = property(lambda self: self._console.stderrAvail)
    dataSent = property(lambda self: self._console.dataSent)
    appClosed = property(lambda self: self._console.appClosed)

    def execute(self, cmd, *argv):
        if not all(isinstance(arg, str) for arg in (cmd,) + argv):
            raise TypeError("cmd is not a string!")
        if argv:
            return self._console.execute(cmd, list(argv))
        return self._console.execute("/bin/sh", ["/bin/sh", "-c", cmd])

    def running(self):
        return self._console.run is not None

    def getPID(self):
        return self._console.pid()

    def kill(self):
        self._console.kill()

    def sendCtrlC(self):
        self._console.signal(signal.SIGINT)

    def write(self, data):
        self._console.write(data if isinstance(data, bytes) else str(data).encode())

    def sendEOF(self):
        self._console.sendEOF()

    def __del__(self):
        self._console.drop()


# Font faces by name: (file, scale in percent, replacement). The skin
# reader finds a font only here or among the skin's aliases.
_faces = {}


def addFont(filename, name, scale, isReplacement, renderflags=0):
    _faces[name] = (filename, int(scale), bool(isReplacement))


def getFontFaces():
    return list(_faces)


class eActionMap:
    """Key bindings read from keymap XML (bindKey, per file: the domain)
    and the actions screens bind while active (bindAction). A key press
    goes to the bound actions of its contexts, lower priority first, until
    one returns a true value; an exception there is a GUI crash."""

    MAKE = 1
    _instance = None

    @classmethod
    def getInstance(cls):
        if cls._instance is None:
            cls._instance = cls()
        return cls._instance

    def __init__(self):
        self.keys = []       # (domain, device, key, flags, context, action)
        self.bound = []      # (prio, order, context, function)
        self._order = 0

    def bindKey(self, domain, device, key, flags, context, action):
        self.keys.append((domain, device, key, flags, context, action))

    def unbindKeyDomain(self, domain):
        self.keys = [k for k in self.keys if k[0] != domain]

    def bindAction(self, context, prio, function):
        self._order += 1
        self.bound.append((prio, self._order, context, function))

    def unbindAction(self, context, function):
        self.bound = [b for b in self.bound if not (b[2] == context and b[3] == function)]

    def keyPressed(self, device, key, flags):
        """True when a bound action took the key."""
        from receiver import crash
        calls = [(context, function, action)
                 for prio, order, context, function in sorted(self.bound, key=lambda b: b[:2])
                 for _, dev, k, fl, ctx, action in self.keys
                 if ctx == context and k == key and fl & flags and dev in (device, "generic")]

        def deliver():
            return any(function(context, action) for context, function, action in calls)
        return bool(crash.guarded("a key action", deliver))


_timers = set()   # the started timers: a GUI restart stops them


class eTimer:
    """Calls every callable in `callback` after `start(msec)`, again and
    again unless single-shot; `timeout.get()` is the same list. An
    exception escaping a callback is a GUI crash."""

    class _Signal:
        def __init__(self, functions):
            self._functions = functions

        def get(self):
            return self._functions

    def __init__(self):
        self.callback = []
        self.timeout = eTimer._Signal(self.callback)
        self._call = None
        self._interval = 0
        self._single = False

    def start(self, msec, singleShot=False):
        self.stop()
        self._interval, self._single = int(msec), bool(singleShot)
        self._schedule()

    def startLongTimer(self, seconds):
        self.start(int(seconds) * 1000, True)

    def changeInterval(self, msec):
        self.start(msec, self._single)

    def stop(self):
        if self._call is not None:
            if self._call.active():
                self._call.cancel()
            self._call = None
        _timers.discard(self)

    def isActive(self):
        return self._call is not None

    def _schedule(self):
        from twisted.internet import reactor
        self._call = reactor.callLater(self._interval / 1000.0, self._fire)
        _timers.add(self)

    def _fire(self):
        from receiver import crash
        self._call = None
        _timers.discard(self)
        if not self._single:
            self._schedule()
        crash.guarded("a timer callback", _call_all, self.callback)


def _restart_gui():
    """What a GUI restart forgets: started timers, bound actions and the
    faces and key bindings the plug-ins added (the caller registers the
    receiver's own again)."""
    for timer in list(_timers):
        timer.stop()
    _faces.clear()
    eActionMap._instance = None
