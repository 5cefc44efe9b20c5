# SPDX-License-Identifier: GPL-2.0-or-later
"""A crash of the receiver's GUI.

An exception that escapes a key action, a screen hook run from the main
loop, a timer or a console container's callback ends the GUI: the
traceback is written to a crash log, every screen is gone and the GUI
comes back on the TV screen. `guarded` is the main loop's side of every
such call; the receiver sets `folder` and `restart` when it boots."""
import os
import time
import traceback

from receiver import messages

LEAD = "The receiver's GUI crashed"   # begins every crash line
records = []       # Crash, oldest first
folder = None      # where crash logs are written
restart = None     # restart(crash): brings the GUI back after a crash


class Crash:
    def __init__(self, where, error, path):
        self.where = where
        self.error = error
        self.path = path
        self.line = ("%s (%s in %s: %s) and restarted; the crash log is %s"
                     % (LEAD, type(error).__name__, where, error, path))


def guarded(where, function, *args):
    """Calls function(*args) as the receiver's main loop does; an
    exception is a crash, and None is returned."""
    try:
        return function(*args)
    except Exception as error:
        crashed(where, error)
        return None


def crashed(where, error):
    path = os.path.join(folder or "/tmp", "enigma2_crash_%d_%d.log" % (int(time.time()), len(records) + 1))
    with open(path, "w", encoding="utf-8") as log:
        log.write("Crash in %s\n\n" % where)
        log.write("".join(traceback.format_exception(type(error), error, error.__traceback__)))
    crash = Crash(where, error, path)
    records.append(crash)
    messages.say(crash.line)
    if restart is not None:
        restart(crash)
    return crash
