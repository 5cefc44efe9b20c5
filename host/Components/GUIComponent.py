# SPDX-License-Identifier: GPL-2.0-or-later
"""Base of every component that owns a widget on screen."""
from enigma import ePoint, eSize, eWidget


class GUIComponent:
    """`instance` is None until the screen is laid out. The layout calls
    GUIcreate (widget made, the component's own state applied by
    postWidgetCreate) and then applies the skin attributes, so the skin
    has the last word."""

    GUI_WIDGET = eWidget

    def __init__(self):
        self.instance = None
        self._visible = True
        self.skinAttributes = None

    def GUIcreate(self, parent):
        self.instance = self.createWidget(parent)
        self.postWidgetCreate(self.instance)
        if not self._visible:
            self.instance.hide()

    def createWidget(self, parent):
        return self.GUI_WIDGET(parent)

    def postWidgetCreate(self, instance):
        pass

    def GUIdelete(self):
        self.instance = None

    def destroy(self):
        self.GUIdelete()

    def execBegin(self):
        pass

    def execEnd(self):
        pass

    def show(self):
        self._visible = True
        if self.instance is not None:
            self.instance.show()

    def hide(self):
        self._visible = False
        if self.instance is not None:
            self.instance.hide()

    def _setVisible(self, visible):
        self.show() if visible else self.hide()

    visible = property(lambda self: self._visible, _setVisible)

    def move(self, x, y):
        self.instance.move(ePoint(int(x), int(y)))

    def resize(self, width, height):
        self.instance.resize(eSize(int(width), int(height)))

    def getPosition(self):
        return self.instance.position

    def getSize(self):
        return self.instance.size
