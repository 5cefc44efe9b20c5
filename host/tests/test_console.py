# SPDX-License-Identifier: GPL-2.0-or-later
"""Console containers as a receiver runs them: real commands in a session
of their own, watched through the reactor until every process they made
is gone and their pipes are closed."""
import contextlib
import ctypes
import errno
import gc
import os
import resource

import pytest

PR_SET_CHILD_SUBREAPER = 36


@pytest.fixture
def adopting():
    """Orphans of the commands come to this process, which collects them,
    so that "gone" means gone from /proc."""
    ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def open_fds():
    return len(os.listdir("/proc/self/fd"))


def settled(before):
    """Every process the test started is gone and its pipes are closed."""
    from receiver import processes

    return lambda: not processes.descendants() and open_fds() == before


def release(rx, fifo):
    """Lets a command waiting in `read x <fifo` go on, once it waits."""
    opened = []

    def writer():
        try:
            opened.append(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
        except OSError as e:
            if e.errno != errno.ENXIO:  # no reader yet
                raise
        return opened

    rx.run_until(writer)
    os.write(opened[0], b"\n")
    os.close(opened[0])


def with_child(rx, held):
    from receiver import processes

    shell = held[0].getPID()
    rx.run_until(lambda: processes.children(shell))


def kill(rx, held, fifo):
    with_child(rx, held)
    held[0].kill()


def end(rx, held, fifo):
    release(rx, fifo)


def drop(rx, held, fifo):
    with_child(rx, held)
    held.clear()
    gc.collect()
    release(rx, fifo)  # the command still waits there: it outlived its container


ENDINGS = [
    # the command, what the test does, the appClosed calls, whether the command ran to its end
    pytest.param('sleep 600 & read x <"$GO"; echo >"$MARK"', kill, [], False, id="kill a shell with a child"),
    pytest.param('read x <"$GO"; echo >"$MARK"; exit 3', end, [3], True, id="normal exit"),
    pytest.param('read x <"$GO"; echo >"$MARK"; kill -KILL $$', end, [0], True, id="exit by signal"),
    pytest.param('sleep 600 & read x <"$GO"; kill $!; echo >"$MARK"; exit 4', drop, [], True,
                 id="dropped while running"),
]


@pytest.mark.parametrize("command, act, closed, ran_to_end", ENDINGS)
def test_how_a_command_ends(rx, adopting, tmp_path, monkeypatch, command, act, closed, ran_to_end):
    from enigma import eConsoleAppContainer

    fifo, mark = tmp_path / "go", tmp_path / "mark"
    os.mkfifo(fifo)
    monkeypatch.setenv("GO", str(fifo))
    monkeypatch.setenv("MARK", str(mark))
    before = open_fds()
    held, calls = [eConsoleAppContainer()], []
    held[0].appClosed.append(calls.append)
    assert held[0].execute(command) == 0

    act(rx, held, fifo)

    rx.run_until(settled(before))
    assert (calls, mark.exists()) == (closed, ran_to_end)


@contextlib.contextmanager
def no_free_descriptor():
    lowest = os.open(os.devnull, os.O_RDONLY)
    os.close(lowest)
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (lowest, hard))
    try:
        yield
    finally:
        resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))


@pytest.mark.parametrize("args, during, code, closed", [
    pytest.param(("no-such-command-here",), contextlib.nullcontext, 0, [127], id="shell: command not found"),
    pytest.param(("/no/such/program", "program"), contextlib.nullcontext, 0, [0], id="program that cannot run"),
    pytest.param(("exit 0",), no_free_descriptor, -3, [], id="no descriptor for the pipes"),
])
def test_a_command_that_cannot_start(rx, adopting, args, during, code, closed):
    from enigma import eConsoleAppContainer

    before = open_fds()
    container, calls = eConsoleAppContainer(), []
    container.appClosed.append(calls.append)
    with during():
        assert container.execute(*args) == code

    rx.run_until(settled(before))
    assert (calls, container.running(), container.getPID()) == (closed, False, -1)


def test_output_arrives_as_bytes_in_pieces(rx):
    """dataAvail hears both output pipes, stdoutAvail and stderrAvail one
    each, at most 2048 bytes a call."""
    from enigma import eConsoleAppContainer

    container, heard = eConsoleAppContainer(), {}
    for name in ("dataAvail", "stdoutAvail", "stderrAvail", "appClosed"):
        getattr(container, name).append(heard.setdefault(name, []).append)
    assert container.execute("head -c 5000 /dev/zero; echo oops >&2") == 0
    rx.run_until(lambda: heard["appClosed"])

    stdout, stderr = b"".join(heard["stdoutAvail"]), b"".join(heard["stderrAvail"])
    assert (stdout, stderr) == (b"\0" * 5000, b"oops\n")
    assert sorted(heard["dataAvail"]) == sorted(heard["stdoutAvail"] + heard["stderrAvail"])
    assert max(len(piece) for piece in heard["dataAvail"]) <= 2048
    assert all(type(piece) is bytes for piece in heard["dataAvail"])
