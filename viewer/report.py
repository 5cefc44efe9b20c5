# SPDX-License-Identifier: GPL-2.0-or-later
"""The run report: index.html in a scripted run's folder, the whole flow
at a glance. Each step with its key, its picture and the screen's texts,
the lines said meanwhile (the player's starts and stops among them), what
was said at the end (the processes stopped), and the recording with its
length and peak level."""
import html
import os

from viewer import audio
from viewer.driver import kind

NAME = "index.html"

STYLE = """
body { background: #1b1d1f; color: #dce1e3; font: 15px/1.4 "DejaVu Sans", sans-serif; margin: 24px; }
h1 { font-size: 20px; } h2 { font-size: 16px; margin: 0 0 6px; }
.step { display: grid; grid-template-columns: 640px 1fr; gap: 16px; margin: 0 0 24px; }
.step img { width: 640px; border: 1px solid #444; }
pre, ul { margin: 0; font: 13px/1.35 "DejaVu Sans Mono", monospace; white-space: pre-wrap; }
ul { padding-left: 1.2em; margin-top: 8px; }
.plain { color: #f0c674; list-style: none; } .player { color: #8fd18f; } .error { color: #ff8a80; }
"""


def _step(step):
    texts = html.escape("\n".join(step.texts))
    said = "".join('<li class="%s">%s</li>' % (kind(line), html.escape(line)) for line in step.lines)
    return ('<section class="step" id="step-%02d"><img src="%s" alt="step %d: %s">'
            '<div><h2>[%02d] %s</h2><pre>%s</pre>%s</div></section>\n'
            % (step.number, html.escape(step.picture), step.number, html.escape(step.label),
               step.number, html.escape(step.label), texts, "<ul>%s</ul>" % said if said else ""))


def _recording(folder, recording):
    """`recording`: (WAV path, seconds, peak dB), or a sentence saying
    why there is none."""
    if isinstance(recording, str):
        return "<p>%s</p>" % html.escape(recording)
    path, seconds, peak = recording
    source = os.path.relpath(path, folder) if os.path.dirname(path) == folder else "file://" + path
    return ('<p>Channel audio recorded: %s, %.1f s, %s.</p>'
            '<audio controls preload="none" src="%s"></audio>'
            % (html.escape(path), seconds, audio.level_words(peak), html.escape(source)))


def write(folder, title, intro, steps, recording, ending):
    """Writes folder/index.html; returns its path. `intro` and `ending`
    are the lines said before the steps and after them."""
    body = "".join(_step(s) for s in steps)
    page = ('<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>%s</title>'
            '<style>%s</style></head><body>\n<h1>%s</h1>\n<pre>%s</pre>\n<h2>Channel audio</h2>%s\n'
            '<h2>Steps</h2>\n%s<h2>At the end</h2>\n<pre>%s</pre>\n</body></html>\n'
            % (html.escape(title), STYLE, html.escape(title), html.escape("\n".join(intro)),
               _recording(folder, recording), body, html.escape("\n".join(ending))))
    path = os.path.join(folder, NAME)
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)
    return path
