"""Binds action names of key contexts to callables of a screen."""


class ActionMap:
    """While its screen is the active one, an action fired in one of
    `contexts` calls the bound callable with no argument. Maps with a lower
    `prio` see actions first; the first that handles one stops it."""

    def __init__(self, contexts=None, actions=None, prio=0):
        self.contexts = list(contexts or [])
        self.actions = dict(actions or {})
        self.prio = prio
        self.enabled = True

    def setEnabled(self, enabled):
        self.enabled = bool(enabled)

    def execBegin(self):
        pass

    def execEnd(self):
        pass

    def destroy(self):
        pass

    def action(self, context, action):
        """Returns True when this map handled the action."""
        if not self.enabled or context not in self.contexts or action not in self.actions:
            return False
        result = self.actions[action]()
        return True if result is None else bool(result)

