# SPDX-License-Identifier: GPL-2.0-or-later
"""What the receiver itself prints while it runs (its debug log): skin
fonts it cannot find, action maps naming actions no keymap defines,
plug-ins it cannot load, GUI crashes. Readers keep their own place."""

lines = []


def say(text):
    lines.append(text)
