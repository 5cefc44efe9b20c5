# SPDX-License-Identifier: GPL-2.0-or-later
"""One folder per run for its pictures and recording: DIR/DATE-TIME, with
DIR/latest pointing at the newest run's from its start (an image viewer
can follow DIR/latest/screen.png)."""
import os
import shutil
import time

LATEST = "latest"


def make(parent):
    """Creates the run's folder in `parent` (which exists) and points
    DIR/latest at it; returns the folder."""
    stamp = time.strftime("%Y-%m-%d_%H%M%S")
    for n in range(1, 1000):
        folder = os.path.join(parent, stamp if n == 1 else "%s-%d" % (stamp, n))
        try:
            os.mkdir(folder)
            break
        except FileExistsError:
            continue
    else:
        raise FileExistsError("no free run folder name in %s" % parent)
    link = latest(folder)
    if not (os.path.exists(link) and not os.path.islink(link)):   # a folder of that name is the user's
        new = link + ".new-%d" % os.getpid()
        os.symlink(os.path.basename(folder), new)
        os.replace(new, link)
    return folder


def latest(folder):
    return os.path.join(os.path.dirname(folder), LATEST)


def finish(folder):
    """A run's folder left empty is removed, with DIR/latest when it
    points there. True when the folder stays."""
    try:
        os.rmdir(folder)
    except OSError:
        return True
    link = latest(folder)
    if os.path.islink(link) and os.readlink(link) == os.path.basename(folder):
        os.unlink(link)
    return False


def remove(folder):
    shutil.rmtree(folder, ignore_errors=True)
