# SPDX-License-Identifier: GPL-2.0-or-later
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
import os
import signal
import sys

from viewer import options, privatetmp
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
    """A run in three stages, start, drive and ending, and the signals that
    cut it short: the ending runs whatever ended the run."""

    def __init__(self, args, lib, bindir):
        self.args = args
        self.lib = lib
        self.bindir = bindir
        self.say = Say()
        self.signum = None
        self.start = None
        self.drive = None
        self.ending = None

    # -- signals -------------------------------------------------------
    def _on_signal(self, signum, frame):
        """Ends the run as after its last key: the reactor stops when it
        runs (the terminal mode), else the scripted run is interrupted."""
        if self.signum is None:
            self.signum = signum
        reactor = sys.modules.get("twisted.internet.reactor")
        if reactor is not None and reactor.running:
            reactor.callFromThread(reactor.stop)
        elif self.start is not None and self.start.driver is not None:
            # raised by the driver's next turn of the reactor, not here: a
            # Deferred's callback would take it for its own failure
            self.start.driver.interrupt = Ended(signum)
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
            if self.ending is not None and not self.ending.run():
                status = 1
        if self.signum is not None:
            return 128 + self.signum
        return status

    def _run(self):
        # Only the process that stays loads these (Twisted, the receiver):
        # privatetmp.enter may have run the command again in a /tmp of its own.
        from viewer.drive import Drive
        from viewer.ending import Ending
        from viewer.start import Start

        self.start = Start(self.args, self.lib, self.bindir, self.say)
        self.drive = Drive(self.args, self.say, self.start)
        self.ending = Ending(self.say, self.start, self.drive)
        if not self.start.run():
            return 1
        self.drive.run()
        return 1 if self.start.driver.errors else 0
