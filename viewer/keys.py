# SPDX-License-Identifier: GPL-2.0-or-later
"""The remote-control keys a driver can press, by name, and the terminal
keys that stand for them."""

# key name -> the remote's key code (see keyids and the keymaps)
REMOTE = {
    "up": "KEY_UP",
    "down": "KEY_DOWN",
    "left": "KEY_LEFT",
    "right": "KEY_RIGHT",
    "ok": "KEY_OK",
    "cancel": "KEY_EXIT",
    "red": "KEY_RED",
    "green": "KEY_GREEN",
    "yellow": "KEY_YELLOW",
    "blue": "KEY_BLUE",
}
# "plugins": green opens the plug-in list on the receiver's TV screen
ALIASES = {"exit": "cancel", "back": "cancel", "enter": "ok", "plugins": "green"}

WAIT = "wait"  # not a key: let the receiver run for a while
WAIT_SECONDS = 1.0


def parse_steps(text):
    """"right,down,ok,wait:3" -> [("right", None), ("down", None),
    ("ok", None), ("wait", 3.0)]; ValueError names an unknown key."""
    steps = []
    for word in (w.strip().lower() for w in text.split(",")):
        if not word:
            continue
        name, _, arg = word.partition(":")
        name = ALIASES.get(name, name)
        if name == WAIT:
            try:
                seconds = float(arg) if arg else WAIT_SECONDS
            except ValueError:
                raise ValueError("wait takes seconds, as in wait:3 (not %r)" % word) from None
            if not 0 <= seconds <= 600:
                raise ValueError("wait takes 0 to 600 seconds, not %r" % word)
            steps.append((WAIT, seconds))
        elif name in REMOTE and not arg:
            steps.append((name, None))
        else:
            raise ValueError("unknown key %r; keys are %s, and wait or wait:SECONDS"
                             % (word, ", ".join(list(REMOTE) + list(ALIASES))))
    return steps


QUIT = "quit"
ESC = b"\x1b"

# terminal input -> key name (arrows in both cursor-key modes)
TERMINAL = {
    b"\x1b[A": "up", b"\x1bOA": "up",
    b"\x1b[B": "down", b"\x1bOB": "down",
    b"\x1b[C": "right", b"\x1bOC": "right",
    b"\x1b[D": "left", b"\x1bOD": "left",
    b"\r": "ok", b"\n": "ok",
    b"\x7f": "cancel", b"\x08": "cancel", ESC: "cancel",
    b"g": "green", b"G": "green",
    b"q": QUIT, b"Q": QUIT,
}


# the live page's keyboard, with the page in focus: the terminal's keys,
# by the names a browser gives them
_PAGE_KEYBOARD = {
    "ArrowUp": b"\x1b[A", "ArrowDown": b"\x1b[B", "ArrowRight": b"\x1b[C", "ArrowLeft": b"\x1b[D",
    "Enter": b"\r", "Escape": ESC, "Backspace": b"\x7f", "g": b"g", "G": b"G", "q": b"q", "Q": b"Q",
}
PAGE_KEYS = {key: TERMINAL[typed] for key, typed in _PAGE_KEYBOARD.items()}


def split_terminal_input(data):
    """Splits bytes read from the terminal into (key names, rest): `rest`
    is an unfinished escape sequence to keep for the next read (a lone
    Esc is one too: the caller decides it is the Esc key when nothing
    follows soon). Unknown input is skipped."""
    names = []
    i = 0
    while i < len(data):
        if data[i:i + 1] == ESC:
            if i + 1 == len(data) or (i + 2 == len(data) and data[i + 1:i + 2] in b"[O"):
                return names, data[i:]
            sequence = data[i:i + 3]
            if sequence in TERMINAL:
                names.append(TERMINAL[sequence])
                i += 3
                continue
            if data[i + 1:i + 2] in (b"[", b"O"):
                # another sequence (function keys...): skip to its final byte
                j = i + 2
                while j < len(data) and not (0x40 <= data[j] <= 0x7e):
                    j += 1
                i = j + 1
                continue
            names.append("cancel")
            i += 1
            continue
        name = TERMINAL.get(data[i:i + 1])
        if name is not None:
            names.append(name)
        i += 1
    return names, b""
