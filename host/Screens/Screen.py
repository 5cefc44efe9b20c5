# SPDX-License-Identifier: GPL-2.0-or-later
"""The base of every screen: a dict of named components plus hook lists."""
from types import MethodType

from Components.Sources.StaticText import StaticText
from Tools.CList import CList


def _nothing():
    pass


def callHook(screen, hook):
    """Runs one layout (or content-changed) hook the way the receiver does:
    a bound method is called; anything else is handed to exec() with the
    screen as `self`, so a code text runs, and a lambda, a partial or a
    built-in raises TypeError."""
    if isinstance(hook, MethodType):
        hook()
    else:
        exec(hook, globals(), {"self": screen, "f": hook})


class Screen(dict):
    """Components are items (screen["name"] = Label()). The session lays the
    screen out from its `skin` text and drives the hooks:

    onLayoutFinish   after the widgets exist (see callHook)
    onExecBegin, then onFirstExecBegin (the first time only)
                     when the screen becomes the active one
    onShown          once it is active, before it is shown
    onShow / onHide  visibility changes
    onExecEnd        every time another screen covers it or it closes
    onClose          when it is closed, before the screen below returns

    The constructor sets every attribute and item the receiver's sets, so
    a subclass that uses one of their names for something else meets the
    same clash here."""

    def __init__(self, session, parent=None):
        dict.__init__(self)
        self.skinName = type(self).__name__
        self.session = session
        self.parent = parent
        self.onClose = []
        self.onFirstExecBegin = []
        self.onExecBegin = []
        self.onExecEnd = []
        self.onLayoutFinish = []
        self.onContentChanged = []
        self.onShown = []
        self.onShow = []
        self.onHide = []
        self.execing = False
        self.shown = True
        self.already_shown = False
        self.renderer = []
        self.helpList = []
        self.close_on_next_exec = None
        self.stand_alone = False
        self.keyboardMode = None
        self.desktop = None
        self.instance = None
        self.summaries = CList()
        self["Title"] = StaticText()
        self["ScreenPath"] = StaticText()
        self.screenPath = ""
        self.screenTitle = ""
        self.handledWidgets = []

    # Screens compare and hash by identity, not by their components.
    __eq__ = object.__eq__
    __ne__ = object.__ne__
    __hash__ = object.__hash__

    def __repr__(self):
        return "<%s>" % type(self).__name__

    def close(self, *retval):
        session = self.__dict__.get("session")
        if session is None:
            raise RuntimeError("%r is closed already" % self)
        session.close(self, *retval)

    def setTitle(self, title):
        self.screenTitle = title
        if self.instance is not None:
            self.instance.setTitle(title)
        self.summaries.setTitle(title)
        self["Title"].text = title

    def getTitle(self):
        return self.screenTitle

    title = property(getTitle, setTitle)

    def screenContentChanged(self):
        for hook in self.onContentChanged:
            callHook(self, hook)

    def execBegin(self):
        first, self.onFirstExecBegin = self.onFirstExecBegin, []
        for hook in self.onExecBegin + first:
            hook()
            if self.session.current is not self:
                return
        for component in list(self.values()):
            getattr(component, "execBegin", _nothing)()
        self.execing = True
        for hook in self.onShown:
            hook()

    def execEnd(self):
        if not self.execing:
            return
        self.execing = False
        for component in list(self.values()):
            getattr(component, "execEnd", _nothing)()
        for hook in list(self.onExecEnd):
            hook()

    def show(self):
        if (self.shown and self.already_shown) or self.instance is None:
            return
        self.shown = self.already_shown = True
        for hook in list(self.onShow):
            hook()

    def hide(self):
        if not self.shown or self.instance is None:
            return
        self.shown = False
        for hook in list(self.onHide):
            hook()

    def doClose(self):
        """Runs the close hooks, then destroys the components and forgets
        every attribute, as the receiver does: code that still holds the
        screen afterwards finds it empty."""
        self.hide()
        try:
            for hook in list(self.onClose):
                hook()
        finally:
            for name, component in list(self.items()):
                getattr(component, "destroy", _nothing)()
                del self[name]
            self.__dict__.clear()
