# SPDX-License-Identifier: GPL-2.0-or-later
"""However a run ends, it ends with its own exit status, every process it
started stopped, and nothing of it left in /tmp. Each run here gets a
folder as its /tmp, so that what it leaves there can be seen."""
import os
import re
import signal
import subprocess
import time

import pytest

from main_run import PLAY, command_env, leftovers, recorded_player
from receiver import processes

# A stand-in for the plug-in whose main menu raises on OK.
FAILING_PLUGIN = '''
from Components.ActionMap import ActionMap
from Screens.Screen import Screen


class VexiloLauncher(Screen):
    skin = '<screen name="StandIn" position="0,0" size="100,100" />'

    def __init__(self, session):
        Screen.__init__(self, session)
        self["actions"] = ActionMap(["TarnixAction"], {"ok": self.ok}, -1)

    def ok(self):
        raise RuntimeError("the stand-in fails")
'''


def run_tmp(main_run, tmp_path):
    main_run.tmp = tmp_path / "tmp"
    main_run.tmp.mkdir()
    return main_run.tmp


def wait_for_player(process, tmp, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and process.poll() is None:
        pid = recorded_player(process, tmp)
        if pid is not None:
            return pid
        time.sleep(0.05)
    raise AssertionError("the run started no player")


# How the signal arrives: Ctrl-C in a terminal signals the whole process
# group (the player too); SIGTERM and a closed terminal's SIGHUP reach the
# command alone, which must stop the player itself. A closed terminal
# also fails every line the command still prints.
@pytest.mark.timeout(120)
@pytest.mark.parametrize("signum, to_group, closed_output", [
    (signal.SIGINT, True, False),
    (signal.SIGTERM, False, False),
    (signal.SIGHUP, False, True),
])
def test_a_signal_ends_the_run_cleanly(main_run, tmp_path, signum, to_group, closed_output):
    tmp = run_tmp(main_run, tmp_path)
    # what the run leaves uncollected comes to this process (not to the
    # system's first one, which collects it sooner or later) and stays seen
    processes.adopt_orphans()
    argv = main_run.argv("--keys", PLAY + ",wait:60")
    read, write = os.pipe()
    process = subprocess.Popen(argv, env=command_env(), stdin=subprocess.DEVNULL, stdout=write,
                               stderr=subprocess.STDOUT, start_new_session=True)
    main_run.process = process
    os.close(write)
    wait_for_player(process, tmp)
    started = processes.descendants(process.pid)
    if closed_output:
        os.close(read)
    (os.killpg if to_group else os.kill)(process.pid, signum)
    process.wait(timeout=30)
    if not closed_output:
        os.close(read)

    assert process.returncode == 128 + signum
    # stopped, and collected by the run itself: none is left for the system
    assert [p for p in started if processes.present(p)] == []
    assert leftovers(tmp, main_run.kept) == []
    assert (main_run.out / "00-start.png").exists()      # the run's folder is named


CRASHED = "The receiver's GUI crashed (RuntimeError in a key action: the stand-in fails) and restarted"


# The failing stand-in crashes the receiver's GUI on OK; from the TV screen
# the plug-in list opens it again, and the next OK crashes it again.
@pytest.mark.timeout(120)
@pytest.mark.parametrize("keys", [
    pytest.param(PLAY + ",wait:2", id="the-keys-run-out-while-it-plays"),
    pytest.param(PLAY + ",wait:2,green,wait:1", id="the-green-key-stopped-it"),
])
def test_the_run_collects_every_process_it_started(main_run, keys):
    processes.adopt_orphans()    # as above: what the run leaves stays seen here
    main_run.start("--keys", keys)
    started = {}     # pid -> the last name seen (a shell may become the player)
    while main_run.process.poll() is None:
        for pid in processes.descendants(main_run.process.pid):
            started[pid] = processes.name(pid) or started.get(pid)
        time.sleep(0.05)
    code, output = main_run.finish()
    assert code == 0, output
    assert "aurivox" in started.values()
    assert [(pid, name) for pid, name in started.items() if processes.present(pid)] == []


@pytest.mark.timeout(120)
@pytest.mark.parametrize("plugin, keys, status, said", [
    pytest.param("failing", "ok,plugins,ok,ok", 1, CRASHED, id="failing"),
    pytest.param("missing", "ok", 1, "Launcher.so is not in", id="missing"),
    pytest.param("built", "right,left", 0, "Pictures: 3 in", id="built"),
])
def test_exit_status(main_run, tmp_path, plugin, keys, status, said):
    tmp = run_tmp(main_run, tmp_path)
    if plugin != "built":
        lib = tmp_path / "lib"
        lib.mkdir()
        if plugin == "failing":
            (lib / "Launcher.py").write_text(FAILING_PLUGIN)
        main_run.env["VEXILO_LIB"] = str(lib)
    code, output = main_run.run("--keys", keys)
    assert code == status, output
    assert said in output
    if plugin == "failing":
        named = set(re.findall(re.escape(CRASHED) + r"; the crash log is (\S+)", output))
        logs = {str(p.resolve()) for p in main_run.out.glob("enigma2_crash_*.log")}
        assert len(named) == 2 and {os.path.realpath(p) for p in named} == logs, output
        assert all("RuntimeError: the stand-in fails" in open(p).read() for p in logs)
    assert leftovers(tmp, main_run.kept) == []
