# SPDX-License-Identifier: GPL-2.0-or-later
from enigma import eLabel

from Components.GUIComponent import GUIComponent
from Components.VariableText import VariableText


class Label(VariableText, GUIComponent):
    GUI_WIDGET = eLabel

    def __init__(self, text=""):
        GUIComponent.__init__(self)
        VariableText.__init__(self)
        self.setText(text)
