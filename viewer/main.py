"""The plug-in running in the simulated receiver, to see and drive.

    python3 -m viewer [options]      (bash tools/run.sh [options])

Every run first serves its live view (the screen, a remote control and
the channel audio in a browser). From a terminal the keyboard is the
remote control; with --keys the given keys run, one picture per step is
written and a report of the steps; with no terminal on standard input a
short tour runs. See --help.

Exit status: 0 after a normal end, 2 for a wrong option, 1 when the
plug-in raised or a step failed, 128 + the signal's number after
SIGINT (Ctrl-C: 130), SIGTERM or SIGHUP. Whatever the end, every process
the run started is stopped and every temporary file it made removed."""
import importlib.machinery
import os
import signal
import sys
import tempfile

from viewer import options, privatetmp, runfolder
from viewer.say import Say

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENDING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


class Ended(BaseException):
    """A signal ended the run."""

    def __init__(self, signum):
        BaseException.__init__(self, signum)
        self.signum = signum


def build_dirs():
    lib = os.environ.get("VEXILO_LIB") or os.path.join(REPO, "build", "lib")
    bindir = os.environ.get("VEXILO_BIN") or os.path.join(REPO, "build", "bin")
    return os.path.abspath(lib), os.path.abspath(bindir)


def main(argv=None):
    args = options.parse(argv)
    lib, bindir = build_dirs()
    privatetmp.enter(sys.argv[1:] if argv is None else argv,
                     [REPO, lib, bindir, os.environ.get("HOME"), os.environ.get("XDG_CACHE_HOME"), os.getcwd()],
                     [args.out, args.wav and os.path.dirname(args.wav)])
    return Run(args, lib, bindir).execute()


class Run:
    def __init__(self, args, lib, bindir):
        self.args = args
        self.lib = lib
        self.bindir = bindir
        self.say = Say()
        self.signum = None
        self.shared = None
        self.workdir = None
        self.folder = None
        self.output = None
        self.driver = None
        self.live = None
        self.follower = None
        self.script = None
        self.intro = []         # what was said before the steps
        self.ending_from = 0    # where what was said at the end begins
        self.recording = None   # (WAV path, seconds, peak dB), or why there is none

    # -- signals -------------------------------------------------------
    def _on_signal(self, signum, frame):
        """Ends the run as after its last key: the reactor stops when it
        runs (the terminal mode), else the scripted run is interrupted."""
        if self.signum is None:
            self.signum = signum
        reactor = sys.modules.get("twisted.internet.reactor")
        if reactor is not None and reactor.running:
            reactor.callFromThread(reactor.stop)
        elif self.driver is not None:
            # raised by the driver's next turn of the reactor, not here: a
            # Deferred's callback would take it for its own failure
            self.driver.interrupt = Ended(signum)
        else:
            raise Ended(signum)

    def _remember_signal(self, signum, frame):
        if self.signum is None:
            self.signum = signum

    def _handle_signals(self, handler):
        for signum in ENDING_SIGNALS:
            signal.signal(signum, handler)

    # -- the run -------------------------------------------------------
    def execute(self):
        self._handle_signals(self._on_signal)
        status = 1
        try:
            status = self._run()
        except Ended:
            pass
        finally:
            self._handle_signals(self._remember_signal)
            if not self._finish():
                status = 1
        if self.signum is not None:
            return 128 + self.signum
        return status

    def _run(self):
        say = self.say
        if not privatetmp.has_own():
            self.shared = privatetmp.SharedTmp()
            if not self.shared.claim():
                say("Another run of this command is using /tmp, where the plug-in keeps its fixed "
                    "paths /tmp/.sonaro.pid and /tmp/.Vexilo, and this run shares /tmp with it (no "
                    "mount namespaces here, VEXILO_PRIVATE_TMP=0, or an output folder that is /tmp). "
                    "Start again when that run has ended.")
                self.shared = None
                return 1
        if importlib.machinery.PathFinder.find_spec("Launcher", [self.lib]) is None:
            say("Launcher.so is not in %s: build first (bash tools/run.sh builds everything)." % self.lib)
            return 1
        if not os.access(os.path.join(self.bindir, "aurivox"), os.X_OK):
            say("aurivox is not in %s: the channel audio screen will not play." % self.bindir)
        os.environ["PATH"] = self.bindir + os.pathsep + os.environ.get("PATH", "")
        if REPO not in sys.path:
            sys.path.append(REPO)

        if self.args.view:
            from viewer.live import LiveView
            self.live = LiveView()
            say(self.live.listen(self.args.view_port))

        from viewer import audio, reach
        self.workdir = tempfile.mkdtemp(prefix="vexilo-run-")
        self.folder = runfolder.make(self.args.out)
        self.output = audio.choose(self.args.sink, self.args.wav, self.workdir,
                                   os.path.join(self.folder, "audio.wav"))
        if self.args.portal is not None:
            trouble = reach.problem(self.args.portal)
            if trouble:
                say(trouble)
        self.driver = self._start()
        if self.driver is None:
            return 1
        if self.args.steps is not None or self.args.tour or not sys.stdin.isatty():
            self._scripted()
        else:
            self._interactive()
        return 1 if self.driver.errors else 0

    def _follow(self, picture):
        """The follower of the receiver for the terminal and the live view."""
        from viewer.audio import Monitor
        from viewer.follow import Follower
        raw = self.output.raw
        self.follower = Follower(self.driver, picture, Monitor(raw) if raw else None)
        return self.follower

    def _show(self, press):
        """Starts following; the live view's keys go to `press`."""
        if self.live is not None:
            raw = self.output.raw
            self.live.attach(self.follower, press, raw,
                             "" if raw else "The channel audio plays into %s here, not in the page." % self.output.sink)
        self.follower.start()

    def _scripted(self):
        from viewer import scripted
        args, say = self.args, self.say
        steps = args.steps if args.steps is not None else scripted.tour_steps()
        if args.steps is None:
            say("No terminal on standard input: running the tour (%s)." % scripted.TOUR
                if not args.tour else "Running the tour (%s)." % scripted.TOUR)
        self.intro = list(say.lines)
        self.script = scripted.Script(self.driver, self._follow(None), self.folder, say)
        self._show(scripted.remote(self.driver, self.follower))
        self.script.run(steps)

    def _interactive(self):
        from viewer.console import Console
        picture = os.path.join(self.folder, "screen.png")
        console = Console(self.driver, self._follow(picture), self.say, picture, intro=list(self.say.lines))
        self._show(console.key)
        console.run()

    def _start(self):
        """Boots the receiver with the portal and the audio settings,
        imports the plug-in and opens its main menu; returns the Driver,
        or None after saying why it could not."""
        import receiver
        from receiver import processes
        from viewer import pending
        from viewer.driver import Driver
        from viewer.explain import Explainer
        from viewer.portalsetup import start_emulator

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
            import Launcher  # loads here, so a failure is said before the receiver starts it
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

    def _finish(self):
        """Ends the live view, closes the plug-in's screens, stops every
        process the run started, writes the recording, removes the
        temporary files and writes the report. False when a step of it
        failed."""
        ok = True
        self.ending_from = len(self.say.lines)
        for step in (self._end_view, self._close_screens, self._stop_processes, self._write_recording,
                     self._remove_temporary, self._name_pictures, self._write_report):
            try:
                ok = step() is not False and ok
            except Exception as e:  # the next steps still run
                self.say("Ending the run: %s failed: %s: %s" % (step.__name__.strip("_"), type(e).__name__, e))
                ok = False
        return ok

    def _end_view(self):
        if self.follower is not None:
            self.follower.stop()
        if self.live is not None:
            self.live.end()

    def _close_screens(self):
        """Closes the plug-in's screens and says what was said meanwhile
        (and what the terminal had no room for)."""
        if self.driver is None:
            return
        if self.script is not None:
            shown = self.script.seen
        else:
            shown = len(self.follower.lines) if self.follower is not None else 0
        self.driver.close_all()
        for line in self.driver.news(shown)[0]:
            self.say(line)
        return not self.driver.errors

    def _stop_processes(self):
        from receiver import processes
        from viewer import cleanup
        stopped = cleanup.stop_started()
        if stopped:
            self.say("Stopped the processes the run started: %s." % ", ".join(stopped))
        if processes.descendants():
            self.say("Some processes the run started could not be stopped.")
            return False

    def _write_recording(self):
        if self.output is None:
            return
        try:
            wav = self.output.finish()
        except OSError as e:
            self.say("The recording could not be written to %s: %s" % (self.output.wav, e))
            return False
        from viewer import audio
        if wav:
            seconds, peak = audio.facts(wav)
            self.recording = (wav, seconds, peak)
            self.say("Channel audio recorded: %s (%.1f s, %s)" % (wav, seconds, audio.level_words(peak)))
        elif self.output.wav:
            older = " (the file there is from before)" if os.path.exists(self.output.wav) else ""
            self.recording = "No channel audio was played, so nothing was written to %s%s." % (self.output.wav, older)
            self.say(self.recording)
        else:
            self.recording = self.output.describe()

    def _remove_temporary(self):
        """The run's working folder, and the plug-in's fixed paths in the
        /tmp this run has to itself or holds."""
        from viewer import cleanup
        if self.workdir is not None:
            runfolder.remove(self.workdir)
        if self.shared is not None or privatetmp.has_own():
            from Plugins.Extensions.Vexilo.audioplayer import PID_FILE
            cleanup.remove_fixed_paths(PID_FILE)
        if self.shared is not None:
            self.shared.release()

    def _name_pictures(self):
        """Names the run's folder (an empty one is removed)."""
        if self.folder is None or not runfolder.finish(self.folder):
            return
        pictures = sorted(n for n in os.listdir(self.folder) if n.endswith(".png"))
        if len(pictures) > 1:
            self.say("Pictures: %d in %s (%s ... %s)" % (len(pictures), self.folder, pictures[0], pictures[-1]))
        elif pictures:
            self.say("Picture: %s" % os.path.join(self.folder, pictures[0]))
        link = runfolder.latest(self.folder)
        if os.path.islink(link) and os.readlink(link) == os.path.basename(self.folder):
            self.say("%s names this run's folder." % link)

    def _write_report(self):
        """The report of a scripted run or the tour, named last."""
        if self.script is None or not self.script.steps or not os.path.isdir(self.folder):
            return
        from viewer import report
        title = "Vexilo in the simulated receiver: %s" % os.path.basename(self.folder)
        path = report.write(self.folder, title, self.intro, self.script.steps,
                            self.recording or "No recording.", self.say.lines[self.ending_from:])
        self.say("Run report: %s" % path)


def _audio_settings(output):
    """The Sonaro plug-in's sink setting, when that plug-in is installed."""
    from Components.config import config
    try:
        sink = config.plugins.Sonaro.sync
    except AttributeError:
        return
    if output.sink not in sink.choices:
        sink.choices.append(output.sink)
        sink.descriptions.append(output.sink)
    sink.value = output.sink
