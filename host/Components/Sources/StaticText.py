# SPDX-License-Identifier: GPL-2.0-or-later
"""A text that renderers of the skin may show; not a widget itself."""


class StaticText:
    def __init__(self, text=""):
        self.text = text

    def setText(self, text):
        self.text = text

    def getText(self):
        return self.text

    def destroy(self):
        pass
