"""The plug-in running in the simulated receiver, to see and drive.

    python3 -m viewer [options]      (bash tools/run.sh [options])

From a terminal the keyboard is the remote control; with --keys the
given keys run and one picture per step is written; with no terminal on
standard input a short tour runs. See --help.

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

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENDING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


class Ended(BaseException):
    """A signal ended the run."""

    def __init__(self, signum):
        BaseException.__init__(self, signum)
        self.signum = signum


class Say:
    """Prints lines and keeps them; a closed terminal ends the printing,
    not the run's clean-up."""

    def __init__(self):
        self.lines = []
        self.printing = True

    def __call__(self, text=""):
        self.lines.append(text)
        if self.printing:
            try:
                print(text, flush=True)
            except OSError:
                self.printing = False
                silence_output()


def silence_output():
    """Standard output goes nowhere from now on (the terminal has gone), so
    what is still buffered for it cannot fail the exit."""
    null = os.open(os.devnull, os.O_WRONLY)
    os.dup2(null, 1)
    os.close(null)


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

        from viewer import audio, scripted
        self.workdir = tempfile.mkdtemp(prefix="vexilo-run-")
        self.folder = runfolder.make(self.args.out)
        self.output = audio.choose(self.args.sink, self.args.wav, self.workdir,
                                   os.path.join(self.folder, "audio.wav"))
        self.driver = self._start()
        if self.driver is None:
            return 1
        args = self.args
        if args.steps is not None or args.tour or not sys.stdin.isatty():
            steps = args.steps if args.steps is not None else scripted.tour_steps()
            if args.steps is None:
                say("No terminal on standard input: running the tour (%s)." % scripted.TOUR
                    if not args.tour else "Running the tour (%s)." % scripted.TOUR)
            scripted.run_steps(self.driver, steps, self.folder, say)
        else:
            from viewer.console import Console
            Console(self.driver, os.path.join(self.folder, "screen.png"), intro=list(say.lines)).run()
        return 1 if self.driver.errors else 0

    def _start(self):
        """Boots the receiver with the portal and the audio settings,
        imports the plug-in and opens its main menu; returns the Driver,
        or None after saying why it could not."""
        import receiver
        from viewer import pending
        from viewer.driver import Driver
        from viewer.portalsetup import start_emulator

        say, args = self.say, self.args
        rx = receiver.boot(hd=args.hd, portals=[], lib_dir=self.lib,
                           log_path=os.path.join(self.workdir, "plugin.log"))
        say("Simulated receiver: %s layout." % ("1280x720" if args.hd else "1920x1080"))
        counter = pending.install()
        if args.portal_text:
            text = args.portal_text
        else:
            emulator = start_emulator(args.port, args.seconds, say)
            text = emulator.portal_text(args.mac)
        rx.set_portals([text])
        say("Portal configured in the plug-in: %s" % text)
        try:
            import Launcher
        except Exception as e:
            say("The plug-in could not be loaded: %s: %s" % (type(e).__name__, e))
            return None
        _audio_settings(self.output)
        say(self.output.describe())
        driver = Driver(rx, counter)
        try:
            rx.session.open(Launcher.VexiloLauncher)
        except Exception as e:
            say("The main menu could not be opened: %s: %s" % (type(e).__name__, e))
            return None
        return driver

    def _finish(self):
        """Closes the plug-in's screens, stops every process the run
        started, writes the recording and removes the temporary files.
        False when a step of it failed."""
        ok = True
        for step in (self._close_screens, self._stop_processes, self._write_recording,
                     self._remove_temporary, self._name_pictures):
            try:
                ok = step() is not False and ok
            except Exception as e:  # the next steps still run
                self.say("Ending the run: %s failed: %s: %s" % (step.__name__.strip("_"), type(e).__name__, e))
                ok = False
        return ok

    def _close_screens(self):
        if self.driver is not None:
            self.driver.close_all()
            for line in self.driver.take_messages():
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
        if wav:
            self.say("Channel audio recorded: %s" % wav)
        elif self.output.wav:
            older = " (the file there is from before)" if os.path.exists(self.output.wav) else ""
            self.say("No channel audio was played, so nothing was written to %s%s." % (self.output.wav, older))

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
