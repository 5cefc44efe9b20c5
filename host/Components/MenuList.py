# SPDX-License-Identifier: GPL-2.0-or-later
"""A list of entries with a cursor, shown in an eListbox."""
from enigma import eListbox

from Components.GUIComponent import GUIComponent


class eListboxPythonStringContent:
    """Entries are texts, or tuples whose first element is the text shown.
    Only a real list is taken; anything else shows an empty list. A new
    list keeps the cursor where it was, moved onto the last entry when the
    new list is shorter."""

    def __init__(self):
        self.entries = []
        self.index = 0

    def setList(self, entries):
        self.entries = entries if isinstance(entries, list) else []
        self.index = max(0, min(self.index, len(self.entries) - 1))

    def lines(self):
        return [str(e[0]) if isinstance(e, tuple) else str(e) for e in self.entries]

    def getCurrentSelection(self):
        return self.entries[self.index] if self.entries else None


class MenuList(GUIComponent):
    """`list` is what was last given to setList. The cursor moves only once
    the list box exists (after layout); before that moves do nothing."""

    GUI_WIDGET = eListbox
    pageSize = 10

    def __init__(self, list, enableWrapAround=True, content=eListboxPythonStringContent):
        GUIComponent.__init__(self)
        self.list = list
        self.l = content()
        self.l.setList(self.list)
        self.onSelectionChanged = []
        self.enableWrapAround = enableWrapAround
        self.selectionShown = True

    def postWidgetCreate(self, instance):
        instance.setContent(self.l)

    def selectionChanged(self):
        for hook in self.onSelectionChanged:
            hook()

    def setList(self, list):
        self.list = list
        self.l.setList(self.list)
        self._changed()

    def getCurrent(self):
        return self.l.getCurrentSelection()

    def getSelectionIndex(self):
        return self.l.index

    getSelectedIndex = getSelectionIndex

    def moveToIndex(self, index):
        if self.instance is not None and 0 <= index < len(self.l.entries):
            self._moveTo(index)

    def up(self):
        self._step(-1)

    def down(self):
        self._step(1)

    def pageUp(self):
        self._step(-self.pageSize)

    def pageDown(self):
        self._step(self.pageSize)

    def selectionEnabled(self, enabled):
        if self.instance is not None:
            self.selectionShown = bool(enabled)
            self._changed()

    def _step(self, delta):
        count = len(self.l.entries)
        if self.instance is None or not count:
            return
        target = self.l.index + delta
        if self.enableWrapAround and abs(delta) == 1:
            target %= count
        self._moveTo(max(0, min(count - 1, target)))

    def _moveTo(self, index):
        if index != self.l.index:
            self.l.index = index
            self.selectionChanged()
        self._changed()

    def _changed(self):
        if self.instance is not None:
            self.instance.invalidate()
