"""Running the main command as a real process, and reading its pictures."""
import os
import signal
import socket
import subprocess
from pathlib import Path

from PIL import Image

PYTHON = "/usr/bin/python3"
REPO = Path(__file__).resolve().parents[2]
RUN_TIMEOUT = 120

LIGHT = (0xDC, 0xE1, 0xE3)   # the menu's light colour, drawn with alpha 0x20


def command_env():
    env = dict(os.environ)
    env["PYTHONPATH"] = "%s:%s" % (REPO / "host", REPO)
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    return env


def command(*args):
    return [PYTHON, "-m", "receiver.main", *args]


# The plug-in keeps its player's pid in /tmp/.sonaro.pid and its working
# folder in /tmp/.Vexilo, one of each per machine, as on a receiver. So
# that runs do not meet other tests running at the same time, each run
# gets a /tmp of its own (a private mount namespace) in which only the
# folders it needs are seen: the test's own, and the source and build
# trees when they lie under /tmp. The folders to keep come first, then
# "--", then the command.
_PRIVATE_TMP = r"""
set -e
mount -t tmpfs tmpfs /mnt
n=0
for keep; do
  [ "$keep" = "--" ] && break
  n=$((n + 1)); mkdir /mnt/$n; mount --bind "$keep" /mnt/$n
done
mount -t tmpfs tmpfs /tmp
n=0
while [ "$1" != "--" ]; do
  n=$((n + 1)); mkdir -p "$1"; mount --bind /mnt/$n "$1"; shift
done
shift
umount -l /mnt
exec "$@"
"""


def folders_to_keep(test_folder):
    """The folders under /tmp a run needs, without one inside another."""
    wanted = [Path(test_folder), REPO] + [Path(os.environ[v]) for v in ("VEXILO_LIB", "VEXILO_BIN") if v in os.environ]
    under_tmp = sorted({p.resolve() for p in wanted if p.resolve().is_relative_to("/tmp")})
    return [p for p in under_tmp if not any(p != q and p.is_relative_to(q) for q in under_tmp)]


def private_tmp_available():
    try:
        return subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                              capture_output=True, timeout=10).returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def in_private_tmp(argv, keep):
    """`argv` run with a /tmp of its own that shows only `keep` (a folder
    under /tmp); unchanged where mount namespaces are not allowed."""
    if not private_tmp_available():
        return list(argv)
    return ["unshare", "--mount", "--propagation", "private",
            "sh", "-c", _PRIVATE_TMP, "sh", *map(str, folders_to_keep(keep)), "--", *argv]


def tmp_file(pid, path):
    """`path` (under /tmp) as the process `pid` sees it."""
    return "/proc/%d/root%s" % (pid, path)


class MainRun:
    """One run of the command with its own picture folder and audio
    recording, in a process group of its own (killed on close)."""

    def __init__(self, tmp_path):
        self.tmp_path = tmp_path
        self.out = tmp_path / "screens"
        self.wav = tmp_path / "audio.wav"
        self.printed = tmp_path / "printed.txt"
        self.process = None

    def argv(self, *args):
        """The command line of a run with this run's folders."""
        return in_private_tmp(command("--port", "0", "--out", str(self.out), "--wav", str(self.wav), *args),
                              self.tmp_path)

    def start(self, *args):
        """Starts a run with standard input not a terminal."""
        with open(self.printed, "wb") as printed:
            self.process = subprocess.Popen(self.argv(*args), env=command_env(), stdin=subprocess.DEVNULL,
                                            stdout=printed, stderr=subprocess.STDOUT, start_new_session=True)
        return self.process

    def finish(self, timeout=RUN_TIMEOUT):
        """Waits for the end; returns (exit status, everything printed)."""
        self.process.wait(timeout=timeout)
        return self.process.returncode, self.printed.read_text()

    def run(self, *args):
        self.start(*args)
        return self.finish()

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
