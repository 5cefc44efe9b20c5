# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver's side of a console container: the command runs in a
session of its own with three pipes to this process, the reactor watches
them, and the container hears of the end.

As a receiver does it:
- execute gives 0 once the child runs, -1 while a command still runs, and
  -3 when the pipes or the child cannot be made. A program that cannot be
  executed still gives 0: the receiver's child then ends with status 0
  (here a stand-in shell that exits 0 takes its place).
- The output pipes are read at most 2048 bytes at a time; each piece
  goes, as bytes, to dataAvail and then to stdoutAvail or stderrAvail.
- The end is seen when standard output hangs up: what standard error
  still holds is read, the pipes are closed, the shell is collected and
  appClosed gets its exit code, or 0 when a signal ended it.
- kill sends SIGKILL to the whole process group and closes the pipes;
  nothing is reported after it.
- While its pipes are open the receiver's main loop holds the container,
  so a command outlives the Python object that started it: dropping that
  object only empties its callback lists, and the command runs to its
  end unheard.
"""
import errno
import os
import signal

from twisted.internet import error, process

from receiver import crash

READ_SIZE = 2048
FORK_FAILURES = (errno.EAGAIN, errno.ENOMEM)
CALLBACK_LISTS = ("dataAvail", "stdoutAvail", "stderrAvail", "dataSent", "appClosed")


def emit(callbacks, *args):
    """Calls each callback of one of a container's lists, in order, as the
    receiver's main loop does (an exception escaping one is a GUI crash):
    the one place where container callbacks run."""
    crash.guarded("a console container callback", _each, callbacks, *args)


def _each(callbacks, *args):
    for callback in list(callbacks):
        callback(*args)


class Console:
    """One container: its callback lists and the command it runs."""

    def __init__(self):
        for name in CALLBACK_LISTS:
            setattr(self, name, [])
        self.run = None

    def execute(self, exe, argv):
        if self.run is not None:
            return -1
        try:
            self.run = Run(self, exe, argv)
        except OSError:
            return -3
        return 0

    def pid(self):
        return self.run.pid if self.run is not None else -1

    def signal(self, sig):
        if self.run is not None:
            self.run.signal(sig)

    def kill(self):
        if self.run is not None:
            run, self.run = self.run, None
            run.kill()

    def write(self, data):
        if self.run is not None:
            self.run.stdin.write(data)

    def sendEOF(self):
        if self.run is not None:
            self.run.stdin.close()

    def ended(self, code):
        self.run = None
        emit(self.appClosed, code)

    def drop(self):
        """The Python object is gone: its callbacks go with it."""
        for name in CALLBACK_LISTS:
            del getattr(self, name)[:]


def _spawn(exe, argv, files):
    """Starts `exe` (searched on PATH) with `argv` as the leader of a new
    session, `files` (three descriptors) as its standard files, and the
    signals this process ignores back at their defaults. When `exe`
    cannot be executed, a shell that exits 0 stands in for the receiver's
    child, which ends so when its exec fails."""
    actions = [(os.POSIX_SPAWN_DUP2, fd, number) for number, fd in enumerate(files)]
    ignored = [s for s in signal.valid_signals() if signal.getsignal(s) == signal.SIG_IGN]
    try:
        return os.posix_spawnp(exe, argv, os.environ, file_actions=actions, setsid=True, setsigdef=ignored)
    except OSError as e:
        if e.errno in FORK_FAILURES:
            raise
    return os.posix_spawn("/bin/sh", ["sh", "-c", "exit 0"], os.environ, file_actions=actions,
                          setsid=True, setsigdef=ignored)


class Run:
    """One command: its process group, its pipes and its end."""

    def __init__(self, console, exe, argv):
        from twisted.internet import reactor

        ends = []
        try:
            for _ in range(3):
                ends.extend(os.pipe())
            stdin, to_stdin, from_stdout, stdout, from_stderr, stderr = ends
            self.pid = _spawn(exe, argv, (stdin, stdout, stderr))
        except OSError:
            for fd in ends:
                os.close(fd)
            raise
        for fd in (stdin, stdout, stderr):
            os.close(fd)
        self.console, self.reactor = console, reactor
        self.status, self.reported = None, False
        self.stdin = Stdin(to_stdin, reactor, console.dataSent)
        self.stdout = Output(from_stdout, (console.dataAvail, console.stdoutAvail), self.hungUp)
        self.stderr = Output(from_stderr, (console.dataAvail, console.stderrAvail))
        self.pipes = [self.stdin, self.stdout, self.stderr]
        reactor.addReader(self.stdout)
        reactor.addReader(self.stderr)
        process.registerReapProcessHandler(self.pid, self)

    def signal(self, sig):
        try:
            os.killpg(self.pid, sig)
        except ProcessLookupError:
            pass

    def kill(self):
        self.reported = True  # a killed command's end is not reported
        self.signal(signal.SIGKILL)
        self.closePipes()

    def hungUp(self):
        """Standard output closed: standard error is read out, the pipes
        close, and the end is reported once the shell is collected."""
        self.stderr.drain()
        self.closePipes()
        self.reapProcess()

    def closePipes(self):
        for pipe in self.pipes:
            self.reactor.removeReader(pipe)
            self.reactor.removeWriter(pipe)
            pipe.close()
        self.pipes = []
        self.report()

    def reapProcess(self):
        """Collects the shell if it ended; Twisted calls this as well."""
        if process.reapProcessHandlers.get(self.pid) is not self:
            return
        try:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
        except ChildProcessError:  # collected elsewhere: its code is lost
            pid, status = self.pid, 0
        if pid:
            process.unregisterReapProcessHandler(self.pid, self)
            self.processEnded(status)

    def processEnded(self, status):
        self.status = status
        self.report()

    def report(self):
        if self.pipes or self.status is None or self.reported:
            return
        self.reported = True
        self.console.ended(os.WEXITSTATUS(self.status) if os.WIFEXITED(self.status) else 0)


class Pipe:
    """One end of a pipe to the command, for the reactor to watch."""

    def __init__(self, fd):
        os.set_blocking(fd, False)
        self.fd = fd

    def fileno(self):
        return self.fd

    def close(self):
        if self.fd >= 0:
            os.close(self.fd)
            self.fd = -1

    def connectionLost(self, reason):
        pass

    def logPrefix(self):
        return "console"


class Output(Pipe):
    """Standard output or error: each piece read goes to each of `lists`;
    `hungUp` is called when every writer has closed its end."""

    def __init__(self, fd, lists, hungUp=None):
        Pipe.__init__(self, fd)
        self.lists, self.hungUp = lists, hungUp

    def doRead(self):
        return error.ConnectionDone() if self.readPiece() == b"" else None

    def readPiece(self):
        """Reads one piece and hands it on; b"" at the end, None when
        nothing waits."""
        try:
            data = os.read(self.fd, READ_SIZE)
        except BlockingIOError:
            return None
        for callbacks in self.lists if data else ():
            emit(callbacks, data)
        return data

    def drain(self):
        while self.fd >= 0 and self.readPiece():
            pass

    def connectionLost(self, reason):
        if self.hungUp is not None and self.fd >= 0:
            self.hungUp()


class Stdin(Pipe):
    """Standard input: what write queued goes out as the pipe takes it,
    and dataSent gets 0 after each piece."""

    def __init__(self, fd, reactor, sent):
        Pipe.__init__(self, fd)
        self.reactor, self.sent, self.queue = reactor, sent, []

    def write(self, data):
        if self.fd >= 0:
            self.queue.append(data)
            self.reactor.addWriter(self)

    def doWrite(self):
        while self.queue:
            try:
                self.queue[0] = self.queue[0][os.write(self.fd, self.queue[0]):]
            except BlockingIOError:
                return None
            except OSError:  # the command closed its end
                self.queue = []
                break
            if not self.queue[0]:
                self.queue.pop(0)
                emit(self.sent, 0)
        self.reactor.removeWriter(self)
        return None

    def close(self):
        self.reactor.removeWriter(self)
        self.queue = []
        Pipe.close(self)
