# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs in the receiver's interpreter (under emulation): boots the simulated
receiver with the portal text given as the argument, imports the extension,
opens the main menu, moves to "Account Info", opens it and waits for the
account chain to end, then closes both screens. Prints what it saw as one
JSON line."""
import json
import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPO, "launcher", "account", "tests"))

import receiver  # noqa: E402
from account_support import labels, settled  # noqa: E402

rx = receiver.boot(portals=[sys.argv[1]])
import Launcher  # noqa: E402

menu = rx.session.open(Launcher.VexiloLauncher)
titles = [title for title, glyph, cls in menu.list]
moves = []
while menu.list[menu.current][2] is not Launcher.AccountInfo and len(moves) < len(titles):
    rx.fire("right")
    moves.append(menu.current)
rx.fire("ok")
screen = rx.session.current
rx.run_until(lambda: settled(screen), timeout=60)
shown = labels(screen)
tmp_dir_while_open = os.path.isdir("/tmp/.Vexilo")
rx.fire("cancel")
rx.fire("cancel")

print(json.dumps({
    "module": Launcher.__file__,
    "titles": titles,
    "moves": moves,
    "opened": type(screen).__name__,
    "labels": shown,
    "tmp_dir": [tmp_dir_while_open, os.path.exists("/tmp/.Vexilo")],
    "open_screens": len(rx.session.dialogs),
    "log": rx.log_lines(),
}))
