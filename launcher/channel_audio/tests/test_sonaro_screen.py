# SPDX-License-Identifier: GPL-2.0-or-later
"""The channel-audio screen on its own: its set-up, how a channel reply
becomes a player start, and the replies it cannot use. Players are the
stand-in aurivox, which records the arguments it got."""
import json
import os

import pytest

from launcher.testing.fixed_paths import PID_FILE
from sonaro_support import alive, comm, descendants, recorded_args, recorded_pid

ACTIONS = {"cancel": "exit", "ok": "ok", "up": "keyUp", "down": "keyDown",
           "right": "keyRight", "left": "keyLeft", "green": "resetAudio"}

HOSTILE = "http://127.0.0.1:1/a\" b; touch {mark}; $(touch {mark}) `touch {mark}` 'x' \\ & | > {mark}\n"


def reply(cmd):
    return json.dumps({"js": {"id": "101", "cmd": cmd}}).encode()


def state(screen):
    """What playURL and startSonaro may change: flags and the two widgets."""
    return (screen.inGeneres, screen.inProgress, screen.inChannels,
            screen["list"].visible, screen["status"].visible, screen["status"].getText())


@pytest.mark.parametrize("ealsa", [
    pytest.param(True, marks=pytest.mark.host(ealsa=True), id="with ALSA output"),
    pytest.param(False, marks=pytest.mark.host(ealsa=False), id="without ALSA output"),
])
def test_construction(ealsa, rx, launcher):
    import enigma

    playing = rx.session.nav.getCurrentlyPlayingServiceReference()
    screen = rx.session.open(launcher.VexiloSonaro)

    actions = screen["actions"]
    assert (actions.contexts, actions.prio) == (["TarnixAction"], -1)
    assert actions.actions == {action: getattr(screen, method) for action, method in ACTIONS.items()}
    if ealsa:
        assert screen.alsa is enigma.eAlsaOutput.getInstance()
    else:
        assert screen.alsa is None
    assert isinstance(screen.container, enigma.eConsoleAppContainer)
    assert isinstance(screen.Audiocontainer, enigma.eConsoleAppContainer)
    assert screen.container is not screen.Audiocontainer
    assert screen.lastservice is playing
    # The browser's own set-up ran: its genre view and flags.
    assert (screen.inGeneres, screen.inChannels, screen.inProgress) == (True, False, False)


@pytest.mark.parametrize("cmd, address", [
    ("ffmpeg http://127.0.0.1:1/stream/101.wav", "http://127.0.0.1:1/stream/101.wav"),
    ("http://127.0.0.1:1/live", "http://127.0.0.1:1/live"),
    ("ffmpeg http://127.0.0.1:1/ffmpeg a?x=ffmpeg b", "http://127.0.0.1:1/a?x=b"),
    ("https://127.0.0.1:1/radio.mp3", "https://127.0.0.1:1/radio.mp3"),
    ("ffmpeg " + HOSTILE, HOSTILE),
    ("ffmpeg http://127.0.0.1:1/r\u00e0dio/\u00e9", "http://127.0.0.1:1/r\u00e0dio/\u00e9"),
    ("ffmpeg http://127.0.0.1:1/\u0440\u0430\u0434\u0438\u043e/'\U0001f3b5'", "http://127.0.0.1:1/\u0440\u0430\u0434\u0438\u043e/'\U0001f3b5'"),
], ids=["ffmpeg and address", "bare address", "every ffmpeg removed", "https", "hostile address",
        "latin-1 address", "wide address with quotes"])
def test_reply_starts_player(cmd, address, screen, argv_file, rx, tmp_path):
    mark = tmp_path / "injected"
    screen.inProgress, screen.inChannels = True, False

    assert screen.playURL(reply(cmd.format(mark=mark))) is None

    rx.run_until(argv_file.exists)
    assert recorded_args(argv_file) == [address.format(mark=mark), "fakesink", "1.0"]
    # The file names the started command: the player, or the shell whose
    # child it is.
    shell = recorded_pid()
    assert alive(shell) and "aurivox" in [comm(shell)] + [comm(pid) for pid in descendants(shell)]
    assert state(screen)[1:5] == (False, True, True, False)
    # Whatever the shell would run after the player runs once it ends.
    argv_file.unlink()
    rx.run_until(lambda: not alive(shell))
    assert not mark.exists()


def test_player_gets_the_sonaro_settings(screen, argv_file, rx):
    from Components.config import config

    config.plugins.Sonaro.sync.value = "autoaudiosink"
    config.plugins.Sonaro.volLevel.value = "0.4"
    screen.startSonaro("http://127.0.0.1:1/a")
    rx.run_until(argv_file.exists)
    assert recorded_args(argv_file) == ["http://127.0.0.1:1/a", "autoaudiosink", "0.4"]


@pytest.mark.parametrize("cmd", [
    "ffmpeg rtmp://127.0.0.1:1/live", "rtsp://127.0.0.1:1/live", "ffmpeg  http://127.0.0.1:1/a",
    "HTTP://127.0.0.1:1/a", "",
], ids=["rtmp", "rtsp", "space before address", "upper-case scheme", "empty"])
def test_other_addresses_change_nothing(cmd, screen, argv_file, rx):
    screen.inProgress = True
    before = state(screen)

    screen.playURL(reply(cmd))
    rx.run_until(lambda: True)

    assert state(screen) == before
    assert descendants(os.getpid()) == []


def test_reply_not_json_reloads_token(screen, portal, rx):
    tokens = len(portal.tokens)
    screen.inGeneres, screen.inProgress = True, True

    screen.playURL(b"<html><body>Portal maintenance</body></html>")

    assert state(screen) == (False, True, False, False, True, "Failed to get url, reload Geners....")
    assert rx.log_lines() == ["Failed to get url : Expecting value: line 1 column 1 (char 0)"]
    # The new token arrives, then "rePlay" runs: no channel was chosen on
    # this screen yet, so it goes back to the genres.
    rx.run_until(lambda: len(portal.tokens) == tokens + 1 and not screen.inProgress)
    assert screen.inGeneres and descendants(os.getpid()) == []


@pytest.mark.parametrize("body, error", [
    (b'{"cmd": "ffmpeg http://127.0.0.1:1/a"}', KeyError),
    (b'{"js": {"id": "101"}}', KeyError),
    (b'["ffmpeg http://127.0.0.1:1/a"]', TypeError),
    (b'{"js": "ffmpeg http://127.0.0.1:1/a"}', TypeError),
    (b'{"js": {"cmd": 101}}', AttributeError),
    (b'{"js": {"cmd": "\xff\xfe"}}', UnicodeDecodeError),
], ids=["no js", "no cmd", "not an object", "js not an object", "cmd not text", "not UTF-8"])
def test_unusable_reply_reaches_caller(body, error, screen, portal, rx):
    tokens = len(portal.tokens)
    screen.inProgress = True
    before = state(screen)

    with pytest.raises(error):
        screen.playURL(body)

    assert state(screen) == before
    assert rx.log_lines() == []
    assert len(portal.tokens) == tokens and descendants(os.getpid()) == []


def remove_setting(name):
    def change(launcher, screen):
        from Components.config import config

        del config.plugins.Sonaro.content[name]
    return change


def delete(name):
    def change(launcher, screen):
        delattr(launcher, name)
    return change


def remove_widget(name):
    def change(launcher, screen):
        del screen[name]
    return change


# A step fails before an argument that calls into Python: the error reaches
# the caller as it was raised, and nothing after it runs.
@pytest.mark.parametrize("change, body, error, text", [
    (remove_setting("sync"), None, AttributeError, "sync"),
    (remove_setting("volLevel"), None, AttributeError, "volLevel"),
    (delete("config"), None, NameError, "name 'config' is not defined"),
    (delete("json"), None, NameError, "name 'json' is not defined"),
    (delete("PY3"), None, NameError, "name 'PY3' is not defined"),
    (delete("log"), b"not json", NameError, "name 'log' is not defined"),
    (remove_widget("status"), b"not json", KeyError, "'status'"),
], ids=["no sync setting", "no volLevel setting", "no config", "no json", "no PY3", "no log", "no status"])
def test_a_failing_step_reaches_the_caller(change, body, error, text, screen, launcher, argv_file, rx):
    change(launcher, screen)
    with pytest.raises(error) as caught:
        screen.playURL(body or reply("ffmpeg http://127.0.0.1:1/a"))
    assert str(caught.value) == text
    rx.run_until(lambda: True)
    assert descendants(os.getpid()) == []


def test_both_settings_removed_reports_the_sink_first(screen, launcher):
    remove_setting("volLevel")(launcher, screen)
    remove_setting("sync")(launcher, screen)
    with pytest.raises(AttributeError, match="^sync$"):
        screen.startSonaro("http://127.0.0.1:1/a")


@pytest.mark.parametrize("spare, started", [(1, True), (0, False)], ids=["one byte under 32 pages", "32 pages"])
def test_the_longest_command_the_kernel_takes_is_started(spare, started, screen, argv_file, rx):
    # The kernel takes one argument of at most 32 pages, its final NUL included.
    limit = 32 * os.sysconf("SC_PAGE_SIZE")
    prefix = "http://127.0.0.1:1/"
    address = prefix + "a" * (limit - spare - len(prefix) - len("aurivox '' 'fakesink' '1.0'"))

    screen.startSonaro(address)

    if started:
        rx.run_until(argv_file.exists)
        assert recorded_args(argv_file) == [address, "fakesink", "1.0"]
    else:
        rx.run_until(lambda: True)
        assert not argv_file.exists()
        assert rx.log_lines() == ["Failed to get url : Argument list too long"]


@pytest.mark.parametrize("address, reason", [
    ("http://127.0.0.1:1/a\0b", "embedded null character"),
    ("http://127.0.0.1:1/\ud800", "surrogates not allowed"),
    ("http://127.0.0.1:1/" + "a" * (128 * 1024), "Argument list too long"),
], ids=["NUL", "lone surrogate", "over 128 KiB"])
def test_an_address_the_shell_cannot_take_is_not_started(address, reason, screen, argv_file, rx):
    screen.inProgress, screen.inChannels = True, True

    assert screen.playURL(reply("ffmpeg " + address)) is None

    rx.run_until(lambda: True)
    assert descendants(os.getpid()) == []
    assert not argv_file.exists()
    assert not os.path.exists(PID_FILE) or os.path.getsize(PID_FILE) == 0
    assert state(screen)[1:] == (False, True, False, True, "Failed to get url, reload Geners....")
    log = rx.log_lines()
    assert len(log) == 1 and log[0].startswith("Failed to get url : ") and reason in log[0]
