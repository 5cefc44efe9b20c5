# SPDX-License-Identifier: GPL-2.0-or-later
"""Which keys the keymaps read so far bind to an action of a context
(for help screens and for an action map's check of its actions)."""

keyBindings = {}   # (context, action) -> [(key, domain, flags)]


def addKeyBinding(domain, key, context, action, flags):
    keyBindings.setdefault((context, action), []).append((key, domain, flags))


def removeKeyBindings(domain):
    for name, keys in list(keyBindings.items()):
        keys[:] = [k for k in keys if k[1] != domain]
        if not keys:
            del keyBindings[name]


def queryKeyBinding(context, action):
    """[(key, flags)] bound to `action` in `context`."""
    return [(key, flags) for key, _, flags in keyBindings.get((context, action), [])]
