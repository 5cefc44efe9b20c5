# SPDX-License-Identifier: GPL-2.0-or-later
"""Starting the simulated receiver in the current process."""
import atexit
import os
import sys
import tempfile
import time

from twisted.internet import reactor

import enigma
from receiver import crash, fonts, getpage, keymap, language, messages, plugins, processes, resolver, variants
from receiver.session import Session
from Tools import KeyBindings

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_PORTAL = "http://127.0.0.1:8080/c/mac=00:1A:79:00:00:01"


def _flag(name, default):
    value = os.environ.get(name)
    if value is None or value == "":
        return default
    return value.lower() not in ("0", "no", "false", "off")


class Receiver:
    """A booted receiver: its session, its reactor pump and the plug-in's
    configuration and log."""

    def __init__(self, sonaro, ealsa, clamp, log_path):
        self.sonaro = sonaro
        self.ealsa = ealsa
        self.clamp = clamp
        self.log_path = log_path
        self.session = Session()

    @property
    def crashes(self):
        """The GUI crashes so far (receiver.crash.Crash), oldest first."""
        return crash.records

    @property
    def messages(self):
        """What the receiver printed so far (its debug log), in order."""
        return messages.lines

    def show_tv(self, message=""):
        """Opens the TV screen the receiver starts on, under everything."""
        from receiver.screens import TVScreen
        return self.session.open(TVScreen, plugins.menu, message)

    def open_plugin(self, name="Vexilo"):
        """Starts a plug-in as its plug-in list entry does (OK on it), on
        the main loop: an exception escaping it is a GUI crash."""
        entry = next(d for d in plugins.menu() if d.name == name)
        crash.guarded("a key action", lambda: entry(session=self.session))

    def _restart(self, record):
        """A GUI restart after a crash: every screen, timer, bound action
        and what the plug-ins registered is gone; the receiver reads its
        own keymap and fonts again and shows the TV screen, saying so."""
        self.session.dialogs.clear()
        enigma._restart_gui()
        KeyBindings.keyBindings.clear()
        start_gui()
        self.show_tv(record.line)

    def fire(self, action, context="TarnixAction"):
        return self.session.fire(action, context)

    def press(self, key):
        return self.session.press(key)

    def run_until(self, predicate, timeout=5.0):
        """Runs the reactor until predicate() is true; TimeoutError after
        `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while not predicate():
            if time.monotonic() >= deadline:
                raise TimeoutError("condition not met within %.1f s" % timeout)
            reactor.iterate(0.01)
            processes.reap_ended()

    @property
    def hd(self):
        return variants.is_hd()

    @hd.setter
    def hd(self, hd):
        variants.set_hd(hd)

    @property
    def portals(self):
        from Plugins.Extensions.Vexilo.commons.commons import conf
        return [entry.portal.value for entry in conf.portals]

    def set_portals(self, portals, selected=0):
        from Plugins.Extensions.Vexilo.commons.commons import setPortals
        setPortals(portals, selected)

    def select_portal(self, text_or_index):
        """Selects a configured portal by index, or by its text (added to
        the list when it is not configured yet)."""
        from Plugins.Extensions.Vexilo.commons.commons import addPortal, conf
        if isinstance(text_or_index, int):
            conf.portal.value = text_or_index
            return
        portals = self.portals
        if text_or_index not in portals:
            addPortal(text_or_index)
            portals.append(text_or_index)
        conf.portal.value = portals.index(text_or_index)

    def log_lines(self):
        try:
            with open(self.log_path, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []


def _temporary_log():
    """A log file that lives as long as this process: an anonymous file in
    memory, named by its /proc path. No exit handler is needed to remove
    it, so a forked test process that ends with os._exit leaves nothing."""
    if hasattr(os, "memfd_create"):
        try:
            fd = os.memfd_create("vexilo-log", os.MFD_CLOEXEC)
        except OSError:
            pass
        else:
            return "/proc/%d/fd/%d" % (os.getpid(), fd)
    fd, path = tempfile.mkstemp(prefix="vexilo-", suffix=".log")
    os.close(fd)
    atexit.register(lambda: os.path.exists(path) and os.unlink(path))
    return path


def start_gui():
    """The receiver's own fonts and keymap, read when its GUI starts."""
    fonts.install()
    keymap.load_default()


def boot(sonaro=None, ealsa=None, hd=None, portals=None, selected=0, log_path=None, lib_dir=None,
         clamp=None, crash_dir=None):
    """Prepares this process as a receiver, before `import Launcher`.

    sonaro: "present" | "absent" | "no-screen" | "broken" (default: env
    VEXILO_SONARO, else "present"); ealsa: whether enigma has eAlsaOutput
    (env VEXILO_EALSA, else True); clamp: the skin reader moves negative
    positions to 0, as newer images of one family do (env VEXILO_CLAMP,
    else False); hd: 1280x720 desktop, else 1920x1080
    (env VEXILO_HD, else True); portals: the configured portal texts (env
    VEXILO_PORTALS, whitespace-separated, else one local portal); selected:
    the selected index; log_path: the plug-in's log file (default: a
    temporary file); crash_dir: where GUI crash logs go (default: the
    log's folder, else the temporary folder); lib_dir: where Launcher.so is (env VEXILO_LIB, else
    <repo>/build/lib), put first on sys.path. The programs' folder (env
    VEXILO_BIN, else <repo>/build/bin) is put first on PATH."""
    sonaro = sonaro or os.environ.get("VEXILO_SONARO") or "present"
    ealsa = _flag("VEXILO_EALSA", True) if ealsa is None else bool(ealsa)
    hd = _flag("VEXILO_HD", True) if hd is None else bool(hd)
    clamp = _flag("VEXILO_CLAMP", False) if clamp is None else bool(clamp)
    if portals is None:
        portals = os.environ.get("VEXILO_PORTALS", "").split() or [DEFAULT_PORTAL]

    variants.set_sonaro(sonaro)
    variants.set_ealsa(ealsa)
    variants.set_clamp(clamp)
    variants.set_hd(hd)
    language.install()
    start_gui()
    getpage.install()
    resolver.install(reactor)

    lib_dir = lib_dir or os.environ.get("VEXILO_LIB") or os.path.join(REPO, "build", "lib")
    if lib_dir in sys.path:
        sys.path.remove(lib_dir)
    sys.path.insert(0, lib_dir)

    # The receiver's programs (aurivox) are found on PATH by its shell.
    bin_dir = os.environ.get("VEXILO_BIN") or os.path.join(REPO, "build", "bin")
    path = os.environ.get("PATH", os.defpath).split(os.pathsep)
    if bin_dir not in path:
        os.environ["PATH"] = os.pathsep.join([bin_dir] + path)

    from Plugins.Extensions.Vexilo.commons import commons
    commons.LOG_FILE = str(log_path) if log_path is not None else _temporary_log()
    commons.setPortals(list(portals), selected)
    rx = Receiver(sonaro, ealsa, clamp, commons.LOG_FILE)
    if crash_dir is None:
        crash_dir = os.path.dirname(os.path.abspath(log_path)) if log_path is not None else tempfile.gettempdir()
    crash.folder = str(crash_dir)
    crash.restart = rx._restart
    return rx
