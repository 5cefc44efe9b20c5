# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures for the channel-audio screen: the portal emulator, a receiver
configured for it, the screen opened on it, a stand-in player on PATH, and
a clean player process id file with no process left behind."""
import os

import pytest

from sonaro_support import RECORDING_PLAYER, adopt_orphans, private_pid_file, shared_pid_file, stop_descendants


@pytest.fixture(autouse=True)
def player_processes(tmp_path):
    """Gives the test a /tmp/.sonaro.pid of its own, empty at the start,
    and stops every process the test started."""
    adopt_orphans()
    undo = private_pid_file(tmp_path / "sonaro.pid") or shared_pid_file()
    yield
    stop_descendants()
    undo()


@pytest.fixture
def rx(request, portal, tmp_path):
    """The receiver (variant from the `host` marker) with the emulator as
    its selected portal."""
    import receiver

    marker = request.node.get_closest_marker("host")
    variant = marker.kwargs if marker else {}
    return receiver.boot(portals=[portal.portal_text()], log_path=str(tmp_path / "plugin.log"), **variant)


@pytest.fixture
def launcher(rx):
    """The extension, imported into the receiver; the Sonaro plug-in it
    loads is set to a silent sink."""
    import Launcher
    from Components.config import config

    config.plugins.Sonaro.sync.value = "fakesink"
    return Launcher


@pytest.fixture
def screen(rx, launcher):
    """The channel-audio screen, opened straight from the session."""
    return rx.session.open(launcher.VexiloSonaro)


@pytest.fixture
def argv_file(rx, tmp_path, monkeypatch):
    """A stand-in aurivox first on PATH (ahead of the built one the receiver
    put there); the file it writes its arguments to."""
    folder = tmp_path / "bin"
    folder.mkdir()
    argv = tmp_path / "argv"
    player = folder / "aurivox"
    player.write_text(RECORDING_PLAYER.format(argv=argv))
    player.chmod(0o755)
    monkeypatch.setenv("PATH", "%s:%s" % (folder, os.environ["PATH"]))
    return argv
