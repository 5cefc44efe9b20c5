# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver's plug-in list: every Plugins/Extensions/NAME/plugin.py
with a `Plugins(**kwargs)` entry, read the first time the list is needed.
A plug-in that fails to load is reported and left out."""
import importlib
import os

from Plugins.Plugin import PluginDescriptor
from receiver import messages

EXTENSIONS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "Plugins", "Extensions")

_descriptors = None


def descriptors():
    global _descriptors
    if _descriptors is None:
        _descriptors = []
        for name in sorted(os.listdir(EXTENSIONS)):
            if os.path.exists(os.path.join(EXTENSIONS, name, "plugin.py")):
                _descriptors += _load(name)
    return _descriptors


def _load(name):
    try:
        module = importlib.import_module("Plugins.Extensions.%s.plugin" % name)
        if not hasattr(module, "Plugins"):
            return []
        found = module.Plugins(path=os.path.join(EXTENSIONS, name))
    except Exception as e:
        messages.say("[PluginComponent] Plugin Extensions/%s failed to load: %s: %s" % (name, type(e).__name__, e))
        return []
    return found if isinstance(found, list) else [found]


def menu():
    """The plug-in menu's entries."""
    return [d for d in descriptors() if PluginDescriptor.WHERE_PLUGINMENU in d.where]
