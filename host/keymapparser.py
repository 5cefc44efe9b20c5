# SPDX-License-Identifier: GPL-2.0-or-later
"""Reads keymap XML into the action map, as the receiver does at start
(its own keymap) and when a plug-in asks (the plug-in's keymap):

    <keymap>
      <map context="SomeActions">
        <key id="KEY_OK" mapto="ok" flags="m" />
      </map>
    </keymap>

flags: m(ake), b(reak), r(epeat), l(ong). A key id is a name of `keyids`,
one character, or \\xHH / \\dNN. The file's path is the bindings' domain."""
import xml.etree.ElementTree as ET

from enigma import eActionMap
from keyids import KEYIDS
from receiver import messages
from Tools.KeyBindings import addKeyBinding, removeKeyBindings

FLAGS = {"m": 1, "b": 2, "r": 4, "l": 8}


class KeymapError(Exception):
    pass


def getKeyId(text):
    if len(text) == 1:
        return ord(text) | 0x8000
    if text.startswith("\\x"):
        return int(text[2:], 16) | 0x8000
    if text.startswith("\\d"):
        return int(text[2:]) | 0x8000
    if text in KEYIDS:
        return KEYIDS[text]
    raise KeymapError("key id '%s' is illegal" % text)


def _parseKeys(filename, context, device, element):
    for key in element.findall("key"):
        mapto, name, flags = key.get("mapto"), key.get("id"), key.get("flags", "")
        if not (mapto and name and flags):
            raise KeymapError("%s: a key in context %s needs id, mapto and flags" % (filename, context))
        try:
            bits = sum(FLAGS[f] for f in flags)
        except KeyError:
            raise KeymapError("%s: unknown flag in '%s'" % (filename, flags)) from None
        keyid = getKeyId(name)
        eActionMap.getInstance().bindKey(filename, device, keyid, bits, context, mapto)
        addKeyBinding(filename, keyid, context, mapto, bits)


def readKeymap(filename):
    """Binds the keys of a keymap file; a missing file binds nothing."""
    try:
        root = ET.parse(filename).getroot()
    except FileNotFoundError:
        messages.say("[keymapparser] keymap file %s not found" % filename)
        return
    except ET.ParseError:
        raise KeymapError("keymap %s not well-formed." % filename) from None
    for element in root.findall("map"):
        context = element.get("context")
        if not context:
            raise KeymapError("%s: map must have context" % filename)
        _parseKeys(filename, context, "generic", element)
        for device in element.findall("device"):
            _parseKeys(filename, context, device.get("name"), device)


def removeKeymap(filename):
    eActionMap.getInstance().unbindKeyDomain(filename)
    removeKeyBindings(filename)
