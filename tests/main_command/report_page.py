# SPDX-License-Identifier: GPL-2.0-or-later
"""Reading a run report (index.html) as a browser would see its parts."""
from html.parser import HTMLParser


class Report(HTMLParser):
    """`head` is the text before the steps, `steps` one dict per step
    section (its picture and its text), `tail` the text after them and
    `audio` the recording's source."""

    def __init__(self, path):
        HTMLParser.__init__(self)
        self.head = self.tail = ""
        self.steps = []
        self.audio = None
        self._in_step = False
        with open(path, encoding="utf-8") as f:
            self.feed(f.read())

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "section":
            self.steps.append({"id": attrs.get("id"), "picture": None, "text": ""})
            self._in_step = True
        elif tag == "img" and self._in_step:
            self.steps[-1]["picture"] = attrs.get("src")
        elif tag == "audio":
            self.audio = attrs.get("src")

    def handle_endtag(self, tag):
        if tag == "section":
            self._in_step = False

    def handle_data(self, data):
        if self._in_step:
            self.steps[-1]["text"] += data
        elif self.steps:
            self.tail += data
        else:
            self.head += data
