"""Reading a run report (index.html) as a browser would see its parts."""
from html.parser import HTMLParser


class Report(HTMLParser):
    """`head` is the text before the steps, `steps` one dict per step
    section (its picture and its text), `audio` the recording's source."""

    def __init__(self, path):
        HTMLParser.__init__(self)
        self.head = ""
        self.steps = []
        self.audio = None
        with open(path, encoding="utf-8") as f:
            self.feed(f.read())

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "section":
            self.steps.append({"id": attrs.get("id"), "picture": None, "text": ""})
        elif tag == "img" and self.steps:
            self.steps[-1]["picture"] = attrs.get("src")
        elif tag == "audio":
            self.audio = attrs.get("src")

    def handle_data(self, data):
        if self.steps:
            self.steps[-1]["text"] += data
        else:
            self.head += data
