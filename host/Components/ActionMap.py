# SPDX-License-Identifier: GPL-2.0-or-later
"""Binds action names of key contexts to callables of a screen."""
from enigma import eActionMap

from Tools.KeyBindings import queryKeyBinding


class ActionMap:
    """While its screen is the active one (and the map is enabled), the
    map is bound in the receiver's action map: a key that a keymap binds
    to one of its actions in one of `contexts` calls the bound callable
    with no argument. Maps with a lower `prio` see keys first; the first
    that handles one (None or a true value returned) stops it. Actions no
    keymap read so far defines are reported at construction: no key
    reaches them."""

    def __init__(self, contexts=None, actions=None, prio=0):
        self.contexts = list(contexts or [])
        self.actions = dict(actions or {})
        self.prio = prio
        self.enabled = True
        self.exec_active = False
        self.bound = False
        undefined = [a for a in self.actions if not any(queryKeyBinding(c, a) for c in self.contexts)]
        if undefined:
            from receiver import messages
            messages.say("[ActionMap] Keymap(s) '%s' -> Undefined action(s) '%s'."
                         % (", ".join(self.contexts), ", ".join(undefined)))

    def setEnabled(self, enabled):
        self.enabled = bool(enabled)
        self._checkBind()

    def _checkBind(self):
        want = self.exec_active and self.enabled
        if want == self.bound:
            return
        actionmap = eActionMap.getInstance()
        for context in self.contexts:
            if want:
                actionmap.bindAction(context, self.prio, self.action)
            else:
                actionmap.unbindAction(context, self.action)
        self.bound = want

    def execBegin(self):
        self.exec_active = True
        self._checkBind()

    def execEnd(self):
        self.exec_active = False
        self._checkBind()

    def destroy(self):
        pass

    def action(self, context, action):
        """Returns True when this map handled the action."""
        if not self.enabled or context not in self.contexts or action not in self.actions:
            return False
        result = self.actions[action]()
        return True if result is None else bool(result)
