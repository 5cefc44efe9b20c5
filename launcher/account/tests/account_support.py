# SPDX-License-Identifier: GPL-2.0-or-later
"""What the account screen's tests read off the screen."""

MAC = "00:1A:79:00:00:01"
PROGRESS = ("Getting Token....", "Account info in progress...", "Please wait....")
LABELS = ("sub_info", "sub_info_icon", "mac", "mac_icon", "message")
BOX_HEADERS = [b"User-Agent", b"Accept", b"X-User-Agent", b"Connection"]


def labels(screen):
    """name -> (text, visible) for the screen's five labels."""
    return {name: (screen[name].getText(), screen[name].visible) for name in LABELS}


def settled(screen):
    """The chain has stopped: a final text, or the message hidden."""
    message = screen["message"]
    return not message.visible or message.getText() not in PROGRESS


def actions(portal):
    """The actions the portal was asked for, in order."""
    return [r.action for r in portal.requests]
