# SPDX-License-Identifier: GPL-2.0-or-later
"""The plug-in's fixed paths, /tmp/.sonaro.pid and /tmp/.Vexilo, are one
of each per machine, as on a receiver. So that runs never meet, a run
gets a /tmp of its own: a private mount namespace with an empty /tmp in
which only the folders the run needs (those that lie under /tmp) are
seen. Root can make one, and so can anyone where unprivileged user
namespaces are allowed. Where neither is possible, runs share /tmp and
a run refuses to start while another one holds it."""
import os
import socket
import subprocess
import sys

# Set in the environment of a process that has its /tmp to itself.
MARK = "VEXILO_OWN_TMP"
# "0" makes the command share /tmp (and hold it) even where it could have
# its own.
SWITCH = "VEXILO_PRIVATE_TMP"

# Run by sh -c: what becomes /tmp ("tmpfs" for an empty one, or a
# folder), the folders to keep, "--", then the command. The folders are
# bound aside, the new /tmp is mounted, and they are bound back at their
# paths.
SCRIPT = r"""
set -e
mount -t tmpfs tmpfs /mnt
new=$1; shift
[ "$new" = tmpfs ] || { mkdir /mnt/tmp; mount --bind "$new" /mnt/tmp; }
n=0
for keep; do
  [ "$keep" = "--" ] && break
  n=$((n + 1)); mkdir /mnt/$n; mount --bind "$keep" /mnt/$n
done
if [ "$new" = tmpfs ]; then mount -t tmpfs tmpfs /tmp; else mount --bind /mnt/tmp /tmp; fi
n=0
while [ "$1" != "--" ]; do
  n=$((n + 1)); mkdir -p "$1"; mount --bind /mnt/$n "$1"; shift
done
shift
umount -l /mnt
exec "$@"
"""

_UNSHARE = [
    ["unshare", "--mount", "--propagation", "private"],
    ["unshare", "--user", "--map-root-user", "--mount", "--propagation", "private"],
]


def unshare_prefix():
    """The unshare command line that gives a private /tmp here, or None."""
    if not os.path.isdir("/mnt"):
        return None
    for prefix in _UNSHARE if os.geteuid() == 0 else _UNSHARE[1:]:
        try:
            if subprocess.run(prefix + ["true"], capture_output=True, timeout=10).returncode == 0:
                return prefix
        except (OSError, subprocess.SubprocessError):
            pass
    return None


def folders_to_keep(paths):
    """The existing folders among `paths` that lie under /tmp, resolved,
    without one inside another."""
    under = sorted({os.path.realpath(p) for p in paths if p and os.path.isdir(p)})
    under = [p for p in under if p.startswith("/tmp/")]
    return [p for p in under if not any(p != q and p.startswith(q.rstrip("/") + "/") for q in under)]


def wrap(argv, keep, tmp="tmpfs"):
    """`argv` run with a /tmp of its own that shows only the folders
    `keep`; the folder `tmp` is that /tmp when given, else it starts
    empty. None where no private /tmp can be made."""
    prefix = unshare_prefix()
    if prefix is None:
        return None
    return prefix + ["sh", "-c", SCRIPT, "sh", str(tmp), *folders_to_keep(keep), "--", *argv]


def has_own():
    return os.environ.get(MARK) == "1"


def enter(args, keep, writes):
    """Runs this command again with the arguments `args` (same process)
    with a /tmp of its own, keeping the folders `keep` and `writes`, when
    it can and has none yet; returns only when it stays where it is. A run
    that writes into /tmp itself shares it."""
    if has_own() or os.environ.get(SWITCH) == "0":
        return
    if any(w and os.path.realpath(w) == "/tmp" for w in writes):
        return
    keep = list(keep) + list(writes)
    argv = wrap([sys.executable, "-m", "viewer", *args], keep)
    if argv is None:
        return
    env = dict(os.environ)
    env[MARK] = "1"
    sys.stdout.flush()
    os.execvpe(argv[0], argv, env)


class SharedTmp:
    """The claim of a run on the /tmp it shares with other runs: an
    abstract socket named after that /tmp, released by the kernel when the
    run ends however it ends."""

    def __init__(self):
        st = os.stat("/tmp")
        self.name = "\0vexilo-run-tmp-%d-%d" % (st.st_dev, st.st_ino)
        self.sock = None

    def claim(self):
        """True when this run now holds /tmp; False when another does."""
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            sock.bind(self.name)
        except OSError:
            sock.close()
            return False
        self.sock = sock
        return True

    def release(self):
        if self.sock is not None:
            self.sock.close()
            self.sock = None
