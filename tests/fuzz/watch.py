# SPDX-License-Identifier: GPL-2.0-or-later
"""What a fuzzed call may touch, and seeing what it did touch: a private
/tmp for the worker, inotify watches on the folders the plug-in may write
in, and a stand-in player that records every start."""
import ctypes
import os
import struct

_libc = ctypes.CDLL(None, use_errno=True)

CLONE_NEWNS = 0x00020000
MS_BIND, MS_REC, MS_PRIVATE = 0x1000, 0x4000, 0x40000
MNT_DETACH = 2

IN_MODIFY, IN_ATTRIB, IN_CLOSE_WRITE = 0x2, 0x4, 0x8
IN_MOVED_FROM, IN_MOVED_TO, IN_CREATE, IN_DELETE = 0x40, 0x80, 0x100, 0x200
IN_DELETE_SELF, IN_MOVE_SELF = 0x400, 0x800
IN_NONBLOCK = os.O_NONBLOCK  # the architecture's (0x80 on MIPS)
CHANGES = (IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE
           | IN_DELETE_SELF | IN_MOVE_SELF)
KINDS = {IN_MODIFY: "modify", IN_ATTRIB: "attrib", IN_CLOSE_WRITE: "write", IN_MOVED_FROM: "moved-from",
         IN_MOVED_TO: "moved-to", IN_CREATE: "create", IN_DELETE: "delete", IN_DELETE_SELF: "delete",
         IN_MOVE_SELF: "moved-from"}


def private_tmp(keep):
    """Gives this process (and what it starts) a /tmp of its own, an empty
    tmpfs in which the folders `keep` (paths under /tmp) are seen as before.
    False where mount namespaces are not permitted."""
    keep = sorted({os.path.realpath(p) for p in keep if os.path.realpath(p).startswith("/tmp/")})
    keep = [p for p in keep if not any(p != q and p.startswith(q + "/") for q in keep)]
    if _libc.unshare(CLONE_NEWNS) != 0:
        return False
    try:
        _mount(b"none", "/", None, MS_REC | MS_PRIVATE)
        # The kept folders wait under /mnt (covered in this namespace only)
        # while /tmp is replaced.
        _mount(b"tmpfs", "/mnt", b"tmpfs", 0)
        for n, path in enumerate(keep):
            os.mkdir("/mnt/%d" % n)
            _mount(os.fsencode(path), "/mnt/%d" % n, None, MS_BIND | MS_REC)
    except OSError:
        return False  # /tmp is still the machine's
    _mount(b"tmpfs", "/tmp", b"tmpfs", 0)
    os.chmod("/tmp", 0o1777)
    for n, path in enumerate(keep):
        os.makedirs(path)
        _mount(b"/mnt/%d" % n, path, None, MS_BIND | MS_REC)
    _libc.umount2(b"/mnt", MNT_DETACH)
    return True


def _mount(source, target, kind, flags):
    if _libc.mount(source, os.fsencode(target), kind, flags, None) != 0:
        raise OSError(ctypes.get_errno(), "cannot mount %s on %s" % (source.decode(), target))


class Watch:
    """inotify on a few folders: events() gives (path, kind) for every
    change since the last call, in order."""

    def __init__(self):
        self.fd = _libc.inotify_init1(IN_NONBLOCK)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.folders = {}

    def add(self, folder):
        wd = _libc.inotify_add_watch(self.fd, os.fsencode(folder), CHANGES)
        if wd < 0:
            raise OSError(ctypes.get_errno(), "cannot watch %s" % folder)
        self.folders[wd] = folder

    def events(self):
        found = []
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return found
            at = 0
            while at < len(data):
                wd, mask, _, size = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + size].rstrip(b"\0").decode("utf-8", "replace")
                at += 16 + size
                folder = self.folders.get(wd)
                if folder is None:
                    continue
                path = os.path.join(folder, name) if name else folder
                for bit, kind in KINDS.items():
                    if mask & bit:
                        found.append((path, kind))


# Records its parent (the shell the runner started) and its arguments, each
# ended by a NUL, then ends.
STAND_IN = """#!/bin/sh
printf '%s\\0' "$PPID" "$@" > "{records}/$$.part"
mv "{records}/$$.part" "{records}/$$"
"""


def install_stand_in(folder, records):
    """An `aurivox` in `folder` that records each start in `records`."""
    os.makedirs(folder, exist_ok=True)
    os.makedirs(records, exist_ok=True)
    path = os.path.join(folder, "aurivox")
    with open(path, "w") as f:
        f.write(STAND_IN.format(records=records))
    os.chmod(path, 0o755)


def take_records(records):
    """[(parent pid, argv)] of the starts recorded since the last call."""
    found = []
    for name in sorted(os.listdir(records)):
        path = os.path.join(records, name)
        if name.endswith(".part"):
            continue
        with open(path, "rb") as f:
            fields = f.read().split(b"\0")[:-1]
        os.unlink(path)
        found.append((int(fields[0]), [field.decode("utf-8", "surrogateescape") for field in fields[1:]]))
    return found
