# SPDX-License-Identifier: GPL-2.0-or-later
"""Mix-in for components that show one text."""


class VariableText:
    def __init__(self):
        self.message = ""
        self.instance = None

    def setText(self, text):
        self.message = "" if text is None else str(text)
        if self.instance is not None:
            self.instance.setText(self.message)

    def getText(self):
        return self.message

    text = property(getText, setText)

    def postWidgetCreate(self, instance):
        instance.setText(self.message)
