"""A list of entries with a cursor, shown in an eListbox."""
from enigma import eListbox

from Components.GUIComponent import GUIComponent


class eListboxPythonStringContent:
    """Entries are texts, or tuples whose first element is the text shown."""

    def __init__(self):
        self.entries = []
        self.index = 0

    def setList(self, entries):
        """New entries, the cursor on the first: the receiver's list box
        starts a new content from its top."""
        self.entries = list(entries)
        self.index = 0

    def lines(self):
        return [str(e[0]) if isinstance(e, tuple) else str(e) for e in self.entries]

    def getCurrentSelection(self):
        return self.entries[self.index] if self.entries else None


class MenuList(GUIComponent):
    GUI_WIDGET = eListbox

    def __init__(self, entries=(), enableWrapAround=True, content=eListboxPythonStringContent):
        GUIComponent.__init__(self)
        self.l = content()
        self.l.setList(entries)
        self.enableWrapAround = enableWrapAround

    def postWidgetCreate(self, instance):
        instance.setContent(self.l)

    @property
    def list(self):
        return self.l.entries

    def setList(self, entries):
        self.l.setList(entries)
        self._changed()

    def getCurrent(self):
        return self.l.getCurrentSelection()

    def getSelectionIndex(self):
        return self.l.index

    getSelectedIndex = getSelectionIndex

    def count(self):
        return len(self.l.entries)

    def moveToIndex(self, index):
        if 0 <= index < len(self.l.entries):
            self.l.index = index
            self._changed()

    def _step(self, delta):
        n = len(self.l.entries)
        if not n:
            return
        target = self.l.index + delta
        if self.enableWrapAround and abs(delta) == 1:
            target %= n
        self.l.index = max(0, min(n - 1, target))
        self._changed()

    def moveUp(self):
        self._step(-1)

    def moveDown(self):
        self._step(1)

    up, down = moveUp, moveDown

    pageSize = 10

    def pageUp(self):
        self._step(-self.pageSize)

    def pageDown(self):
        self._step(self.pageSize)

    def _changed(self):
        if self.instance is not None:
            self.instance.invalidate()
