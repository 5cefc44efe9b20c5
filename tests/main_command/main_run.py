# SPDX-License-Identifier: GPL-2.0-or-later
"""Running the main command as a real process, and reading its pictures."""
import os
import signal
import socket
import subprocess
import time
from pathlib import Path

import pytest
from PIL import Image

from Plugins.Extensions.Vexilo.fixed_paths import PID_FILE
from receiver import processes
from viewer import privatetmp

PYTHON = "/usr/bin/python3"
REPO = Path(__file__).resolve().parents[2]
RUN_TIMEOUT = 120

LIGHT = (0xDC, 0xE1, 0xE3)   # the menu's light colour, drawn with alpha 0x20

# From the menu to the channel audio screen, its first genre, and OK on
# its first channel ("Morning News"), which starts the player.
PLAY = "down,right,right,ok,ok,ok,ok"
FIRST_CHANNEL = "Morning News"


def command_env():
    env = dict(os.environ)
    env["PYTHONPATH"] = "%s:%s" % (REPO / "host", REPO)
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    return env


def command(*args, python=PYTHON):
    return [str(python), "-m", "viewer", *args]


def tmp_file(pid, path):
    """`path` (under /tmp) as the process `pid` sees it: each run has a
    /tmp of its own."""
    return "/proc/%d/root%s" % (pid, path)


def shared_tmp(argv, tmp, keep):
    """`argv` run with the folder `tmp` as its /tmp, sharing it with every
    other command started this way with the same folder, and seeing only
    `keep` of the real /tmp; the command itself is told not to make a
    /tmp of its own. None where mount namespaces are not allowed."""
    keep = [*keep, REPO] + [os.environ[v] for v in ("VEXILO_LIB", "VEXILO_BIN") if v in os.environ]
    return privatetmp.wrap(["env", "%s=0" % privatetmp.SWITCH, *argv], keep, tmp=tmp)


class MainRun:
    """One run of the command with its own picture folders and audio
    recording, in a process group of its own (killed on close). The
    command gives itself a /tmp of its own; `tmp`, when set, is a folder
    the run gets as its /tmp instead, shared with the runs given the same."""

    def __init__(self, tmp_path):
        self.tmp_path = tmp_path
        self.out_parent = tmp_path / "screens"
        self.out = self.out_parent / "latest"    # the last run's pictures
        self.wav = tmp_path / "audio.wav"
        self.printed = tmp_path / "printed.txt"
        self.process = None
        self.tmp = None
        self.kept = []
        self.env = {}
        self.python = PYTHON

    def argv(self, *args):
        """The command line of a run with this run's folders."""
        recording = ["--wav", str(self.wav)] if "--sink" not in args else []
        argv = command("--port", "0", "--view-port", "0", "--out", str(self.out_parent), *recording, *args,
                       python=self.python)
        if self.tmp is None:
            return argv
        self.kept = [self.tmp_path]
        wrapped = shared_tmp(argv, self.tmp, self.kept)
        if wrapped is None:
            pytest.skip("no mount namespaces here to give the runs a /tmp of their own")
        return wrapped

    def start(self, *args):
        """Starts a run with standard input not a terminal."""
        with open(self.printed, "wb") as printed:
            self.process = subprocess.Popen(self.argv(*args), env=dict(command_env(), **self.env),
                                            stdin=subprocess.DEVNULL,
                                            stdout=printed, stderr=subprocess.STDOUT, start_new_session=True)
        return self.process

    def finish(self, timeout=RUN_TIMEOUT):
        """Waits for the end; returns (exit status, everything printed)."""
        self.process.wait(timeout=timeout)
        return self.process.returncode, self.printed.read_text()

    def run(self, *args):
        self.start(*args)
        return self.finish()

    def live_view(self, timeout=RUN_TIMEOUT):
        """The live view's address, once the run has drawn its first
        picture (the line that names it is the first one printed)."""
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            printed = self.printed.read_text()
            if "[00] start" in printed:
                first = printed.splitlines()[0]
                assert first.startswith("Live view: http://127.0.0.1:"), printed
                return first.split()[2]
            time.sleep(0.1)
        raise AssertionError("the run drew no picture:\n" + self.printed.read_text())

    def picture(self, name):
        return Image.open(self.out / name).convert("RGB")

    def close(self):
        if self.process is not None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait(timeout=10)


def closed_port():
    """A loopback port nobody listens on."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def is_light_box(pixel):
    """The light colour at alpha 0x20: 7/8 of it plus at most 1/8 of
    whatever the TV picture shows below."""
    return all(0.875 * c - 1 <= v <= 0.875 * c + 33 for v, c in zip(pixel, LIGHT))


def is_dark_box(pixel):
    """Black at alpha 0x20: at most 1/8 of the TV picture shows through."""
    return max(pixel) <= 33


def light_pixels(image, box):
    """How many pixels of the (x, y, width, height) region are light
    (text drawn in the skins' light colour)."""
    x, y, w, h = box
    region = image.crop((x, y, x + w, y + h))
    return sum(1 for p in region.getdata() if min(p) >= 150)


def leftovers(tmp, keep=()):
    """What a run left in the folder that was its /tmp: every entry but
    the empty folders on the way to the folders `keep` (the mount points
    of the real folders the run saw there)."""
    ways = set()
    for folder in privatetmp.folders_to_keep(keep):
        relative = Path(folder).relative_to("/tmp")
        ways.update(str(p) for p in [relative, *relative.parents] if str(p) != ".")
    return sorted(str(p.relative_to(tmp)) for p in Path(tmp).rglob("*")
                  if str(p.relative_to(tmp)) not in ways)


def recorded_player(process, tmp=None):
    """The player the run's pid file names, when that process is one the
    run started and it runs; else None."""
    path = Path(tmp) / os.path.basename(PID_FILE) if tmp is not None else tmp_file(process.pid, PID_FILE)
    try:
        pid = int(Path(path).read_text().split()[0])
    except (OSError, ValueError, IndexError):
        return None
    return pid if pid in processes.descendants(process.pid) and processes.alive(pid) else None
