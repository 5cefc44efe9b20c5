# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver's own keymap (keymap.xml beside this file), read at boot
and again after a GUI restart."""
import os

import keymapparser

KEYMAP_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "keymap.xml")


def load_default():
    keymapparser.readKeymap(KEYMAP_FILE)
