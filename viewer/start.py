# SPDX-License-Identifier: GPL-2.0-or-later
"""The start of a run: the /tmp it may use, the live view, its folders and
audio output, and the simulated receiver booted with the portal and the
plug-in's main menu open. What it made is kept here for the run's end."""
import importlib
import importlib.machinery
import os
import sys
import tempfile

from Components.config import config
import receiver
from receiver import processes
from viewer import audio, pending, privatetmp, reach, runfolder
from viewer.driver import Driver
from viewer.explain import Explainer
from viewer.live import LiveView
from viewer.main import REPO
from viewer.portalsetup import start_emulator


class Start:
    def __init__(self, args, lib, bindir, say):
        self.args = args
        self.lib = lib
        self.bindir = bindir
        self.say = say
        self.shared = None
        self.live = None
        self.workdir = None
        self.folder = None
        self.output = None
        self.driver = None

    def run(self):
        """True once the plug-in's main menu is open; False after saying
        why the run cannot go on."""
        say = self.say
        if not privatetmp.has_own():
            self.shared = privatetmp.SharedTmp()
            if not self.shared.claim():
                say("Another run of this command is using /tmp, where the plug-in keeps its fixed "
                    "paths /tmp/.sonaro.pid and /tmp/.Vexilo, and this run shares /tmp with it (no "
                    "mount namespaces here, VEXILO_PRIVATE_TMP=0, or an output folder that is /tmp). "
                    "Start again when that run has ended.")
                self.shared = None
                return False
        if importlib.machinery.PathFinder.find_spec("Launcher", [self.lib]) is None:
            say("Launcher.so is not in %s: build first (bash tools/run.sh builds everything)." % self.lib)
            return False
        if not os.access(os.path.join(self.bindir, "aurivox"), os.X_OK):
            say("aurivox is not in %s: the channel audio screen will not play." % self.bindir)
        os.environ["PATH"] = self.bindir + os.pathsep + os.environ.get("PATH", "")
        if REPO not in sys.path:
            sys.path.append(REPO)

        if self.args.view:
            self.live = LiveView()
            say(self.live.listen(self.args.view_port))

        self.workdir = tempfile.mkdtemp(prefix="vexilo-run-")
        self.folder = runfolder.make(self.args.out)
        self.output = audio.choose(self.args.sink, self.args.wav, self.workdir,
                                   os.path.join(self.folder, "audio.wav"))
        if self.args.portal is not None:
            trouble = reach.problem(self.args.portal)
            if trouble:
                say(trouble)
        self.driver = self._boot()
        return self.driver is not None

    def _boot(self):
        """Boots the receiver with the portal and the audio settings,
        imports the plug-in and opens its main menu; returns the Driver,
        or None after saying why it could not."""
        say, args = self.say, self.args
        processes.adopt_orphans()   # what the run starts, however deep, it collects itself
        rx = receiver.boot(hd=args.hd, portals=[], lib_dir=self.lib,
                           log_path=os.path.join(self.workdir, "plugin.log"), crash_dir=self.folder)
        say("Simulated receiver: %s layout." % ("1280x720" if args.hd else "1920x1080"))
        counter = pending.install()
        emulator = None
        if args.portal_text:
            text = args.portal_text
        else:
            emulator = start_emulator(args.port, args.seconds, args.mac, say)
            text = emulator.portal_text(args.mac)
        rx.set_portals([text])
        say("Portal configured in the plug-in: %s" % text)
        try:
            importlib.import_module("Launcher")  # here, so a failure is said before the receiver starts it
        except Exception as e:
            say("The plug-in could not be loaded: %s: %s" % (type(e).__name__, e))
            return None
        _audio_settings(self.output)
        say(self.output.describe())
        driver = Driver(rx, counter, Explainer(text, counter))
        driver.portal = emulator
        # as a receiver starts it: from its TV screen, through the plug-in's entry
        rx.show_tv()
        rx.open_plugin("Vexilo")
        return driver


def _audio_settings(output):
    """The Sonaro plug-in's sink setting, when that plug-in is installed."""
    try:
        sink = config.plugins.Sonaro.sync
    except AttributeError:
        return
    if output.sink not in sink.choices:
        sink.choices.append(output.sink)
        sink.descriptions.append(output.sink)
    sink.value = output.sink
