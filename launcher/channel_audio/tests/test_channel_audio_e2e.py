# SPDX-License-Identifier: GPL-2.0-or-later
"""Channel audio end to end in the simulated receiver: the browser asks the
portal emulator for a channel's stream, the screen starts the player, and
the receiver keeps a single player running."""
import gc
import os
import signal
import subprocess

import pytest

from launcher.testing.fixed_paths import PID_FILE, TMP_DIR, remove_tmp_dir
from player.testing.audio_capture import alsa_capture_home, take_peak
from sonaro_support import alive, descendants, players, recorded_args, recorded_pid


@pytest.fixture
def menu_dir():
    """The menu makes /tmp/.Vexilo; it goes again unless it was there."""
    existed = os.path.lexists(TMP_DIR)
    yield
    if not existed:
        remove_tmp_dir()


def open_channels(rx, screen):
    """OK loads the genres, OK on the first one loads its channels."""
    rx.fire("ok")
    rx.run_until(lambda: screen.inGeneres and not screen.inProgress and len(screen["list"].list))
    rx.fire("ok")
    rx.run_until(lambda: screen.inChannels and not screen.inProgress)


def play_channel(rx, screen, index=0):
    """Chooses a channel; returns the player that started for it."""
    before = players()
    screen["list"].moveToIndex(index)
    rx.fire("ok")
    rx.run_until(lambda: set(players()) - set(before))
    [player] = set(players()) - set(before)
    return player


def link_requests(portal):
    return [r for r in portal.requests if r.action == "create_link"]


def test_menu_entry_plays_channel_audio(rx, launcher, portal, menu_dir, tmp_path, monkeypatch):
    from Components.config import config
    from Plugins.Extensions.Vexilo import audioplayer

    capture = alsa_capture_home(tmp_path)
    monkeypatch.setenv("HOME", str(tmp_path))
    config.plugins.Sonaro.sync.value = "alsasink"
    menu = rx.session.open(launcher.VexiloLauncher)
    titles = [title for title, glyph, cls in menu.list]
    while menu.current != titles.index("Tarnix-Sonaro"):
        rx.fire("right")
    rx.fire("ok")
    screen = rx.session.current
    assert type(screen) is launcher.VexiloSonaro

    open_channels(rx, screen)
    player = play_channel(rx, screen)
    said = []
    audioplayer.current.container.dataAvail.append(said.append)   # standard output and error

    built = os.path.realpath(os.path.join(os.environ["VEXILO_BIN"], "aurivox"))
    assert os.path.realpath("/proc/%d/exe" % player) == built
    shell = recorded_pid()
    assert player == shell or player in descendants(shell)
    assert link_requests(portal)[-1].args["cmd"] == "ffmpeg http://localhost/ch/101"
    assert (screen.inProgress, screen.inChannels, screen["list"].visible) == (False, True, True)
    # The portal's tone reaches the sink: half a second of 16-bit samples.
    try:
        rx.run_until(lambda: capture.exists() and capture.stat().st_size > 44100, timeout=60)
    except TimeoutError:
        pytest.fail("no sound reached the sink; the player said: %r" % b"".join(said))
    assert take_peak(capture) > 1000


def test_reply_not_json_reloads_token_and_replays(rx, screen, portal, argv_file):
    open_channels(rx, screen)
    tokens = len(portal.tokens)
    portal.fail("create_link", "notjson")

    rx.fire("ok")
    rx.run_until(lambda: screen["status"].getText() == "Failed to get url, reload Geners....")
    assert not screen["list"].visible and screen["status"].visible
    assert rx.log_lines() == ["Failed to get url : Expecting value: line 1 column 1 (char 0)"]

    # The new token, then "rePlay" asks for the same channel again.
    rx.run_until(argv_file.exists)
    assert len(portal.tokens) == tokens + 1
    assert [r.args["cmd"] for r in link_requests(portal)] == ["ffmpeg http://localhost/ch/101"] * 2
    assert recorded_args(argv_file)[0] == "%s/stream/101.wav" % portal.base_url


def test_reply_without_cmd_leaves_browser_usable(rx, screen, portal, argv_file):
    open_channels(rx, screen)
    portal.fail("create_link", "nomember")

    rx.fire("ok")
    rx.run_until(lambda: not screen.inProgress)
    assert rx.log_lines() == ["Link request failed : 'cmd'"]
    assert players() == []

    rx.fire("ok")
    rx.run_until(argv_file.exists)
    assert recorded_args(argv_file)[0] == "%s/stream/101.wav" % portal.base_url


def test_hostile_address_is_one_argument(rx, screen, portal, argv_file, tmp_path):
    mark = tmp_path / "injected"
    address = "http://127.0.0.1:1/a\" ; touch %s ; $(touch %s) `touch %s` 'b' > %s" % ((mark,) * 4)
    portal.set_link("ffmpeg " + address)
    open_channels(rx, screen)

    rx.fire("ok")
    rx.run_until(argv_file.exists)
    assert recorded_args(argv_file) == [address, "fakesink", "1.0"]
    # Whatever the shell would run after the player runs once it ends.
    shell = recorded_pid()
    argv_file.unlink()
    rx.run_until(lambda: not alive(shell))
    assert not mark.exists()


def test_one_player_at_a_time(rx, screen, portal, argv_file):
    open_channels(rx, screen)
    first = play_channel(rx, screen, 0)

    second = play_channel(rx, screen, 1)
    address = "%s/stream/102.wav" % portal.base_url
    rx.run_until(lambda: not alive(first) and recorded_args(argv_file)[0] == address)
    assert players() == [second]

    rx.fire("green")
    rx.run_until(lambda: not players())


def test_closing_the_screen_leaves_the_player_playing(rx, screen, portal, argv_file):
    """The player outlives the screen that started it: closing the screen
    stops nothing, the pid file still names it, and its end is still heard."""
    from Plugins.Extensions.Vexilo import audioplayer

    open_channels(rx, screen)
    player = play_channel(rx, screen)
    shell = recorded_pid()
    rx.fire("cancel")                                # back to the genres
    rx.fire("cancel")                                # closed
    gc.collect()
    assert rx.session.dialogs == [] and alive(player) and recorded_pid() == shell

    argv_file.unlink()                               # the stand-in player ends
    rx.run_until(lambda: not audioplayer.current.playing)
    assert audioplayer.line() == "Stopped: %s" % audioplayer.current.channel


def test_only_a_player_is_stopped(rx, screen):
    other = subprocess.Popen(["sleep", "30"])
    with open(PID_FILE, "w") as f:
        f.write("%d\n" % other.pid)

    rx.fire("green")
    rx.run_until(lambda: True)
    assert other.poll() is None
    other.send_signal(signal.SIGKILL)
    other.wait()
