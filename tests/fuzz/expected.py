# SPDX-License-Identifier: GPL-2.0-or-later
"""What a fuzzed call should leave behind: the account screen's message,
the menu's boxes, the address the player gets; and the states of the
menu's temporary folder that the calls meet."""
import os

from launcher.testing.fixed_paths import TMP_DIR, remove_tmp_dir
PROGRESS = {"parseToken": "Account info in progress...", "emptyCall": "Please wait...."}


def error_of(call):
    try:
        call()
    except Exception as e:  # noqa: BLE001 - any error is an answer here
        return e
    return None


def encodable(text):
    try:
        text.encode("utf-8")
        return True
    except UnicodeEncodeError:
        return False


def error_text(message):
    if message == "Connection was closed cleanly.":
        return "Connection Failed."
    if "DNS lookup failed" in message:
        return "DNS lookup failed"
    return "Unhandled exception"


def stream_address_of(data):
    """The address playURL should start, or None when it should not get
    that far."""
    import json
    try:
        cmd = json.loads(data.decode())["js"]["cmd"]
        return cmd.replace("ffmpeg ", "") if isinstance(cmd, str) else None
    except Exception:  # noqa: BLE001
        return None


def shows(screen, expected):
    """The account screen's message after errorCall."""
    if expected is None:
        return None
    text = screen["message"].getText()
    return None if text == expected else "message %r, expected %r" % (text, expected)


def chain_step(screen, method):
    """After a decodable reply the chain went on or stopped with "Login Failed."."""
    message = screen["message"]
    text, shown = message.getText(), message.visible
    if text == "Login Failed." and shown:
        return None
    if method in PROGRESS and text == PROGRESS[method] and shown:
        return None
    if method == "checkIFvalide" and not shown and screen["mac"].getText().startswith("MAC : "):
        return None
    return "message %r (%s) after %s" % (text, "shown" if shown else "hidden", method)


def moved(current, step, direction, count):
    current = current - step if direction == "backwards" else current + step
    if current > count - 1:
        current = 0
    if current < 0:
        current = count - 1
    return current


def highlight(screen, current):
    if screen.current != current:
        return "current %r, expected %r" % (screen.current, current)
    for i, (x, y) in enumerate(screen.pos):
        box = screen["entry_%d" % (i + 1)].instance.position
        corner = (x - 10, y - 10) if i == current else (x, y)
        if box != corner:
            return "box %d at %r, expected %r" % (i + 1, box, corner)
    return None


def set_tmp_dir(state, scratch):
    """Puts /tmp/.Vexilo in the wanted state (None: absent, and the link
    target emptied)."""
    remove_tmp_dir()
    target = os.path.join(scratch, "target")
    if state in (None, "absent"):
        return
    if state in ("dir", "full-dir"):
        os.mkdir(TMP_DIR)
        if state == "full-dir":
            open(os.path.join(TMP_DIR, "kept"), "w").close()
    elif state == "file":
        open(TMP_DIR, "w").close()
    elif state == "link":
        os.symlink(target, TMP_DIR)
    elif state == "dangling-link":
        os.symlink(os.path.join(scratch, "nowhere"), TMP_DIR)
