# SPDX-License-Identifier: GPL-2.0-or-later
"""However a run ends, its open pages are told: each gets the event that
says the run has ended before its connection closes, and a q pressed on
the page is answered."""
import os
import pty
import signal
import subprocess
import time

import pytest

import page_client
from main_run import command_env

WAIT = 60   # seconds for the run to come up


def start_in_terminal(main_run):
    """Starts a run whose standard input is a terminal (a pty); returns
    the terminal's other end, where the keyboard types."""
    keyboard, terminal = pty.openpty()
    with open(main_run.printed, "wb") as printed:
        main_run.process = subprocess.Popen(main_run.argv(), env=command_env(), stdin=terminal, stdout=printed,
                                            stderr=subprocess.STDOUT, start_new_session=True)
    os.close(terminal)
    return keyboard


def announced(main_run):
    """The live view's address, from the run's first line."""
    deadline = time.monotonic() + WAIT
    while main_run.process.poll() is None and time.monotonic() < deadline:
        first = main_run.printed.read_text().partition("\n")
        if first[1]:
            assert first[0].startswith("Live view: http://127.0.0.1:"), first[0]
            return first[0].split()[2]
        time.sleep(0.1)
    raise AssertionError("the run announced no live view:\n" + main_run.printed.read_text())


def q_on_the_page(main_run, url, keyboard):
    status, _, _ = page_client.ask(url, "POST", "/key", [("Host", page_client.own_host(url)),
                                                         ("Content-Length", "4")], b"quit")
    return status


def q_on_the_keyboard(main_run, url, keyboard):
    os.write(keyboard, b"q")


def sigterm(main_run, url, keyboard):
    main_run.process.send_signal(signal.SIGTERM)


def scripted_end(main_run, url, keyboard):
    pass     # the keys run out


@pytest.mark.timeout(240)
@pytest.mark.parametrize("terminal, end, status, answer", [
    pytest.param(False, scripted_end, 0, None, id="scripted-wait-runs-out"),
    pytest.param(False, sigterm, 128 + signal.SIGTERM, None, id="sigterm-scripted"),
    pytest.param(True, sigterm, 128 + signal.SIGTERM, None, id="sigterm-terminal"),
    pytest.param(True, q_on_the_page, 0, 204, id="q-on-the-page"),
    pytest.param(True, q_on_the_keyboard, 0, None, id="q-on-the-keyboard"),
])
def test_every_ending_tells_the_page(main_run, terminal, end, status, answer):
    keyboard = start_in_terminal(main_run) if terminal else None
    if not terminal:
        main_run.start("--keys", "wait:4" if end is scripted_end else "wait:600")
    try:
        url = announced(main_run)
        page = page_client.EventStream(url)
        page.wait_for("the first picture", lambda events: any(e.get("picture") for e in events))
        assert end(main_run, url, keyboard) == answer
        events = page.read_to_end()
        code, printed = main_run.finish()
    finally:
        if keyboard is not None:
            os.close(keyboard)
    assert code == status and "Error" not in printed, printed
    assert [e["ended"] for e in events] == [False] * (len(events) - 1) + [True]
