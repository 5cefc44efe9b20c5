# SPDX-License-Identifier: GPL-2.0-or-later
"""The dialog stack, the action dispatch and the navigation."""
from enigma import eActionMap, eServiceReference, getDesktop
from keyids import KEYIDS

from Components.ActionMap import ActionMap
from receiver import crash
from receiver.layout import layoutScreen
from Screens.Screen import callHook

# What the tuner shows when the receiver starts: a DVB service.
START_SERVICE = "1:0:19:283D:3FB:1:C00000:0:0:0:"


class Navigation:
    """The playing service. playService/stopService record what plays."""

    def __init__(self, service=START_SERVICE):
        self.current = eServiceReference(service) if isinstance(service, str) else service
        self.history = [self.current]

    def getCurrentlyPlayingServiceReference(self):
        return self.current

    def playService(self, ref, **kwargs):
        self.current = ref
        self.history.append(ref)
        return 0

    def stopService(self):
        self.current = None


class Session:
    """`dialogs` is the stack, bottom first; the top one is `current`, the
    active screen that receives actions."""

    def __init__(self, desktop=None, nav=None):
        self.desktop = desktop or getDesktop(0)
        self.nav = nav or Navigation()
        self.dialogs = []

    @property
    def current(self):
        return self.dialogs[-1] if self.dialogs else None

    current_dialog = current

    def instantiateDialog(self, cls, *args, **kwargs):
        """Constructs and lays out a screen without showing it."""
        dialog = cls(self, *args, **kwargs)
        layoutScreen(dialog, self.desktop)
        for hook in dialog.onLayoutFinish:
            callHook(dialog, hook)
        return dialog

    def execBegin(self, dialog):
        """Makes `dialog` (the top one) active, then shows it if it still is."""
        dialog.execBegin()
        if self.current is dialog:
            dialog.show()

    def open(self, cls, *args, **kwargs):
        """Constructs, lays out and shows a screen on top; it becomes the
        active one. On any exception the stack is left as it was."""
        dialog = self.instantiateDialog(cls, *args, **kwargs)
        dialog.callback = None
        below = self.current
        if below is not None:
            below.execEnd()
        self.dialogs.append(dialog)
        try:
            self.execBegin(dialog)
        except BaseException:
            if dialog in self.dialogs:
                self.dialogs.remove(dialog)
                dialog.execEnd()
                if self.current is below and below is not None:
                    self.execBegin(below)
            raise
        return dialog

    def openWithCallback(self, callback, cls, *args, **kwargs):
        dialog = self.open(cls, *args, **kwargs)
        dialog.callback = callback
        return dialog

    def close(self, screen, *retval):
        """Closes the active screen: its onClose hooks run, then the screen
        below becomes active again and the open callback gets `retval`."""
        if screen is not self.current:
            state = "is not open" if screen not in self.dialogs else "is not the active screen"
            raise RuntimeError("cannot close %r: it %s" % (screen, state))
        callback = screen.callback
        screen.execEnd()
        try:
            screen.doClose()
        finally:
            self.dialogs.pop()
            if self.current is not None:
                self.execBegin(self.current)
        if callback is not None:
            callback(*retval)

    def _maps(self):
        screen = self.current
        if screen is None:
            return []
        maps = [c for c in screen.values() if isinstance(c, ActionMap)]
        return sorted(maps, key=lambda m: m.prio)

    def fire(self, action, context="TarnixAction"):
        """Delivers an action to the active screen as a key bound to it
        would; True when handled. An exception escaping the action is a
        GUI crash (see receiver.crash)."""
        def deliver():
            return any(actionmap.action(context, action) for actionmap in self._maps())
        return bool(crash.guarded("a key action", deliver))

    def press(self, key):
        """A remote-control key (a name of keyids) through the keymaps read
        so far to the actions bound now; True when one took it."""
        return eActionMap.getInstance().keyPressed("generic", KEYIDS[key], eActionMap.MAKE)
