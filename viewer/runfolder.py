"""One folder per run for its pictures and recording: DIR/DATE-TIME, with
DIR/latest pointing at the last run's."""
import os
import shutil
import time

LATEST = "latest"


def make(parent):
    """Creates the run's folder in `parent` (which exists); returns it."""
    stamp = time.strftime("%Y-%m-%d_%H%M%S")
    for n in range(1, 1000):
        folder = os.path.join(parent, stamp if n == 1 else "%s-%d" % (stamp, n))
        try:
            os.mkdir(folder)
            return folder
        except FileExistsError:
            continue
    raise FileExistsError("no free run folder name in %s" % parent)


def publish(folder):
    """Points DIR/latest at `folder` in one step; a folder left empty is
    removed instead. Returns the path of "latest", or None."""
    try:
        os.rmdir(folder)
        return None
    except OSError:
        pass
    parent = os.path.dirname(folder)
    link = os.path.join(parent, LATEST)
    if os.path.isdir(link) and not os.path.islink(link):
        return None   # a folder of that name is the user's: left alone
    new = link + ".new-%d" % os.getpid()
    os.symlink(os.path.basename(folder), new)
    os.replace(new, link)
    return link


def remove(folder):
    shutil.rmtree(folder, ignore_errors=True)
