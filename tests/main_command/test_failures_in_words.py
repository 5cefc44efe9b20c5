# SPDX-License-Identifier: GPL-2.0-or-later
"""What goes wrong is said in plain words: a portal that does not answer
is said before the receiver starts, a plain line follows the plug-in's
technical log line where the cause is known, and a taken port is said
with the port used. The plug-in's own screens keep their own texts."""
import socket

import pytest

from main_run import closed_port

MAC = "00:1A:79:00:00:01"
UNKNOWN_MAC = "00:1A:79:99:99:99"


def held_port(stack):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen()
    stack.append(s)
    return s.getsockname()[1]


def beside(lines, log, plain):
    """True when a log line holding `log` is followed by the plain line."""
    return any(log in line and plain == after.strip() for line, after in zip(lines, lines[1:]))


@pytest.mark.timeout(120)
def test_a_portal_that_does_not_answer(main_run):
    port = closed_port()
    base = "http://127.0.0.1:%d" % port
    status, output = main_run.run("--portal", base, "--mac", MAC, "--keys", "down,ok,cancel,right,right,ok,ok")
    assert status == 0, output
    lines = output.splitlines()
    said = "%s does not answer: connection refused" % base
    assert said in lines and lines.index(said) < lines.index("Simulated receiver: 1280x720 layout.")
    plain = "In words: %s (nothing listens on that port)." % said
    assert beside(lines, "Plug-in log: Connection was refused", plain)                        # account screen
    assert beside(lines, "Plug-in log: Token request failed : Connection was refused", plain)  # channel screen
    assert "Unhandled exception" in output and "Request failed." in output   # the screens' own texts


@pytest.mark.timeout(120)
def test_a_mac_the_portal_refuses(main_run):
    status, output = main_run.run("--mac", UNKNOWN_MAC, "--keys", "down,right,right,ok,ok")
    assert status == 0, output
    lines = output.splitlines()
    assert "The emulator has no account with the MAC %s: it will refuse this box." % UNKNOWN_MAC in lines
    assert beside(lines, "Plug-in log: Genre request failed : Expecting value",
                  'In words: The portal answered "Authorization failed." instead of JSON: '
                  "it refuses this box's MAC %s (or its token)." % UNKNOWN_MAC)


@pytest.mark.timeout(120)
def test_taken_ports_are_said_with_the_ports_used(main_run):
    held = []
    try:
        portal, view = held_port(held), held_port(held)
        status, output = main_run.run("--port", str(portal), "--view-port", str(view), "--keys", "")
    finally:
        for s in held:
            s.close()
    assert status == 0, output
    lines = output.splitlines()
    first = lines[0].split()
    assert first[:2] == ["Live", "view:"] and lines[0].endswith("(port %d is taken)" % view)
    assert not first[2].endswith(":%d/" % view)
    busy = [line for line in lines if line.startswith("Port %d is busy; the portal emulator takes port " % portal)]
    assert len(busy) == 1 and not busy[0].endswith(" %d instead." % portal)
