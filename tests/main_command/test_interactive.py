# SPDX-License-Identifier: GPL-2.0-or-later
"""From a terminal (tmux here) the keyboard is the remote: the terminal
shows the active screen's texts, the picture follows every key, portal
replies arrive while the command waits for keys, Esc and Backspace go
back, q quits, and Ctrl-C ends the run with status 130."""
import shlex
import subprocess
import time

import pytest

from main_run import FIRST_CHANNEL, command_env, light_pixels
from receiver import processes

WAIT = 30  # seconds for the terminal to show something
MAC_LINE = (380, 290, 600, 60)   # the account skin's MAC label (1280x720)


class Tmux:
    """A tmux server of its own (its socket in the test's folder) running
    one command in a 120x40 terminal."""

    def __init__(self, socket, argv, status_file):
        self.base = ["tmux", "-S", str(socket)]
        env = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in command_env().items()
                       if k in ("PATH", "PYTHONPATH", "VEXILO_LIB", "VEXILO_BIN", "HOME",
                                "PYTHONDONTWRITEBYTECODE"))
        shell = "env %s %s; echo $? > %s" % (env, shlex.join(argv), shlex.quote(str(status_file)))
        subprocess.run(self.base + ["new-session", "-d", "-s", "rx", "-x", "120", "-y", "40", shell],
                       check=True, timeout=10)

    def screen(self):
        result = subprocess.run(self.base + ["capture-pane", "-p", "-t", "rx"], capture_output=True,
                                text=True, timeout=10)
        return result.stdout

    def wait_for(self, *texts):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            screen = self.screen()
            if all(t in screen for t in texts):
                return screen
            time.sleep(0.1)
        raise AssertionError("the terminal did not show %r:\n%s" % (texts, self.screen()))

    def keys(self, *keys):
        subprocess.run(self.base + ["send-keys", "-t", "rx", *keys], check=True, timeout=10)

    def server_pid(self):
        result = subprocess.run(self.base + ["display-message", "-p", "#{pid}"], capture_output=True,
                                text=True, timeout=10)
        return int(result.stdout)

    def close(self):
        subprocess.run(self.base + ["kill-server"], capture_output=True, timeout=10)


@pytest.fixture
def terminal(main_run, tmp_path):
    status = tmp_path / "status"
    tmux = Tmux(tmp_path / "tmux.socket", main_run.argv(), status)
    yield tmux, status
    tmux.close()


@pytest.mark.timeout(120)
def test_keyboard_drives_the_plugin(main_run, terminal):
    tmux, status = terminal
    screen = tmux.wait_for("Vexilo MainMenu", "[Live TV]", "Picture: %s/" % main_run.out_parent)
    assert screen.startswith("Live view: http://127.0.0.1:")
    tmux.keys("Down")
    tmux.wait_for("[Account Info]")
    tmux.keys("Enter")
    # the account reply arrives while the command waits for the next key
    tmux.wait_for("Vexilo AccountInfo", "MAC : 00:1A:79:00:00:01", "Expire on : ")
    # the picture follows (written once the live view has had the change)
    deadline = time.monotonic() + WAIT
    while light_pixels(main_run.picture("screen.png"), MAC_LINE) <= 200:
        assert time.monotonic() < deadline, "screen.png does not show the account screen"
        time.sleep(0.05)
    tmux.keys("BSpace")
    tmux.wait_for("Vexilo MainMenu", "[Account Info]")
    tmux.keys("Right", "Enter")
    tmux.wait_for("TarnixBrowser", "Portals", "* http://127.0.0.1:")
    tmux.keys("Escape")   # a lone Esc, not the start of an arrow key
    tmux.wait_for("Vexilo MainMenu", "[Portals]")
    tmux.keys("q")
    assert exit_status(status) == "0"


@pytest.mark.timeout(120)
def test_ctrl_c_ends_the_run(main_run, terminal):
    tmux, status = terminal
    tmux.wait_for("Vexilo MainMenu", "[Live TV]")
    tmux.keys("C-c")
    assert exit_status(status) == "130"
    assert (main_run.out / "screen.png").exists()


@pytest.mark.timeout(120)
def test_closing_the_terminal_stops_everything(main_run, terminal):
    tmux, status = terminal
    tmux.wait_for("Vexilo MainMenu", "[Live TV]")
    tmux.keys("Down", "Right", "Right", "Enter", "Enter")
    tmux.wait_for("News")
    tmux.keys("Enter")
    tmux.wait_for(FIRST_CHANNEL)
    tmux.keys("Enter")
    tmux.wait_for("Player: Playing: %s (pid " % FIRST_CHANNEL)
    tmux.keys("g")        # the state replaces the start line: nothing stale stays
    screen = tmux.wait_for("Player: Stopped: " + FIRST_CHANNEL)
    assert "Player started" not in screen and "Playing: " not in screen
    tmux.keys("Enter")
    tmux.wait_for("Player: Playing: %s (pid " % FIRST_CHANNEL)
    shell = processes.descendants(tmux.server_pid())[0]       # the terminal's shell
    started = processes.descendants(shell)
    assert any(processes.name(p) == "aurivox" for p in started)
    tmux.close()                                               # the terminal goes: SIGHUP
    deadline = time.monotonic() + WAIT
    while any(processes.alive(p) for p in started) and time.monotonic() < deadline:
        time.sleep(0.1)
    assert [processes.command_line(p) for p in started if processes.alive(p)] == []
    assert (main_run.out / "screen.png").exists()


def exit_status(status_file):
    deadline = time.monotonic() + WAIT
    while not status_file.exists() and time.monotonic() < deadline:
        time.sleep(0.1)
    return status_file.read_text().strip()
