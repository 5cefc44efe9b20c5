"""The base of every screen: a dict of named components plus hook lists."""


def _nothing():
    pass


class Screen(dict):
    """Components are items (screen["name"] = Label()). The session lays the
    screen out from its `skin` text and drives the hooks:

    onLayoutFinish   after the widgets exist
    onFirstExecBegin the first time the screen becomes the active one
    onExecBegin      every time it becomes the active one
    onExecEnd        every time another screen covers it or it closes
    onShow / onShown / onHide   visibility changes
    onClose          when it is closed, before the screen below returns
    """

    def __init__(self, session, parent=None):
        dict.__init__(self)
        self.skinName = type(self).__name__
        self.session = session
        self.parent = parent
        self.onLayoutFinish = []
        self.onFirstExecBegin = []
        self.onExecBegin = []
        self.onExecEnd = []
        self.onShow = []
        self.onShown = []
        self.onHide = []
        self.onClose = []
        self.execing = False
        self.shown = False
        self.layout = None
        self.instance = None
        self.callback = None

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

    def execBegin(self):
        first, self.onFirstExecBegin = self.onFirstExecBegin, []
        for hook in first:
            hook()
            if self.session.current is not self:
                return
        self.execing = True
        for component in list(self.values()):
            getattr(component, "execBegin", _nothing)()
        for hook in list(self.onExecBegin):
            hook()
        if not self.shown:
            self.show()

    def execEnd(self):
        if not self.execing:
            return
        self.execing = False
        for component in list(self.values()):
            getattr(component, "execEnd", _nothing)()
        for hook in list(self.onExecEnd):
            hook()

    def show(self):
        self.shown = True
        for hook in list(self.onShow):
            hook()
        for hook in list(self.onShown):
            hook()

    def hide(self):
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
