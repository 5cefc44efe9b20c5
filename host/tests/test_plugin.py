# SPDX-License-Identifier: GPL-2.0-or-later
"""The plug-in's sibling modules: commons, the screens that open and
close, the account screen's skins, the process runner and the channel
browser against the portal emulator."""
import os
import time

import pytest

from conftest import probe_screen


def test_log_appends_lines_and_files_read_relative_to_plugin(rx):
    from Plugins.Extensions.Vexilo.commons.commons import log, readFromFile

    log("first")
    log("Failed to get url : Expecting value")
    assert rx.log_lines() == ["first", "Failed to get url : Expecting value"]
    assert readFromFile("assets/skin//HD/TarnixInfo.xml").startswith("<screen")
    with pytest.raises(OSError):
        readFromFile("assets/skin/HD/Nothing.xml")


def test_portal_configuration_and_selection(rx):
    from Plugins.Extensions.Vexilo.commons.commons import conf

    def selected():
        return conf.portals[conf.portal.value].portal.value

    rx.set_portals(["http://a/c/mac=1", "http://b/c/mac=2"], selected=1)
    assert selected() == "http://b/c/mac=2"
    rx.select_portal(0)
    assert selected() == "http://a/c/mac=1"
    rx.select_portal("http://c/c/mac=3")          # not configured yet: added and selected
    assert (rx.portals[-1], selected()) == ("http://c/c/mac=3", "http://c/c/mac=3")
    rx.select_portal(7)
    with pytest.raises(IndexError):
        selected()


ACCOUNT_WIDGETS = ("sub_info", "sub_info_icon", "mac", "mac_icon", "message")


@pytest.mark.parametrize("hd, name, size", [(True, "/HD/TarnixInfo.xml", (1280, 720)),
                                            (False, "/FHD/TarnixInfoFHD.xml", (1920, 1080))])
def test_account_skins_define_the_five_widgets(rx, plugin_fonts, hd, name, size):
    from Components.Label import Label
    from Plugins.Extensions.Vexilo.commons.commons import readFromFile

    rx.hd = hd
    Account = probe_screen(readFromFile("assets/skin/{}".format(name)), **{w: Label for w in ACCOUNT_WIDGETS})
    layout = rx.session.open(Account).layout
    assert (layout.window.position, layout.window.size) == ((0, 0), size)
    placed = {w.name: w for w in layout.widgets if w.name in ACCOUNT_WIDGETS}
    assert sorted(placed) == sorted(ACCOUNT_WIDGETS) and layout.missing == []
    for widget in placed.values():
        (x, y), (w, h) = widget.position, widget.size
        assert 0 <= x and x + w <= size[0] and 0 <= y and y + h <= size[1] and w and h
        assert widget.foreground is not None and widget.visible
    for icon in ("mac_icon", "sub_info_icon"):
        assert placed[icon].font[0] == "Icons" and len(placed[icon].text) == 1
    for text in ("mac", "sub_info", "message"):
        assert placed[text].font[0] == "KelvraFont" and placed[text].text == ""


def sonaro_settings():
    from Components.config import config

    return config.plugins.Sonaro.sync.value, config.plugins.Sonaro.volLevel.value


# Each sibling screen with the actions run on it (every action its maps
# bind, "cancel" last) and what they must have done. The moves happen
# after the list changed, so a list that lost its cursor shows here.
SIBLINGS = [
    pytest.param("Vexilo.Tarnix", "Vexilo", {}, "Live TV",
                 ["up", "ok", "down", "ok", "up", "left", "right", "green", "cancel"],
                 lambda screen: (screen.inGeneres, screen["list"].getCurrent()) == (True, "Music"), id="Vexilo"),
    pytest.param("Vexilo.Tarnix", "VexiloConfig", {}, "Portals", ["up", "down", "left", "right", "up", "ok"],
                 lambda screen: screen["list"].getSelectionIndex() == 1 and screen["list"].getCurrent()[0] == "*",
                 id="VexiloConfig-portals"),
    pytest.param("Vexilo.Tarnix", "VexiloConfig", {"settings": True}, "Settings",
                 ["down", "up", "left", "right", "ok"],
                 lambda screen: screen["list"].instance.lines[0] == "Version: 2.1", id="VexiloConfig-settings"),
    pytest.param("Vexilo.TarnixVodPlayer", "VexiloVod", {}, "VODS", ["up", "down", "left", "right", "ok"],
                 lambda screen: screen["status"].text == "No videos available.", id="VexiloVod"),
    pytest.param("Vexilo.TarnixSeriesPlayer", "VexiloSeries", {}, "TV Shows", ["up", "down", "left", "right", "ok"],
                 lambda screen: screen["status"].text == "No shows available.", id="VexiloSeries"),
    pytest.param("Sonaro.plugin", "SonaroScreen", {}, None, ["down", "right", "right", "up", "left"],
                 lambda screen: sonaro_settings() == ("fakesink", "1.2"), id="SonaroScreen"),
]


@pytest.mark.parametrize("module, cls, kwargs, title, actions, done", SIBLINGS)
@pytest.mark.parametrize("hd", [True, False])
def test_sibling_screens_open_run_their_actions_and_close(portal, module, cls, kwargs, title, actions, done, hd):
    import importlib

    rx, _ = portal
    rx.hd = hd
    rx.set_portals(rx.portals + ["http://127.0.0.1:9/c/mac=00:1A:79:00:00:0%d" % i for i in (2, 3)])
    screen_class = getattr(importlib.import_module("Plugins.Extensions." + module), cls)
    below = rx.session.open(probe_screen('<screen name="Menu" size="10,10" />'))
    screen = rx.session.open(screen_class, **kwargs)
    if title is not None:
        assert screen.layout.window.size == ((1280, 720) if hd else (1920, 1080))
        assert screen["title"].instance.text == (title if title != "VODS" or hd else "Video Ondemand")
    bound = {action for c in screen.values() if hasattr(c, "actions") for action in c.actions}
    assert bound == set(actions) | {"cancel"}
    for action in actions:
        assert rx.fire(action), action
        rx.run_until(lambda: not screen.inProgress if hasattr(screen, "inProgress") else True)
    assert done(screen)
    assert rx.fire("cancel") and rx.session.dialogs == [below]


def test_run_command_starts_without_waiting_and_writes_pid(rx, tmp_path):
    from Plugins.Extensions.Vexilo.Tarnix import Vexilo

    screen = rx.session.open(Vexilo)
    pidfile = tmp_path / "player.pid"
    pidfile.write_text("stale\n")
    screen.runCmdAndSaveProcessIdToFile("sleep 30", str(pidfile), "w")
    pid = int(pidfile.read_text())

    def cmdline():
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ")
    try:
        rx.run_until(lambda: b"sleep 30" in cmdline())     # running, once the child has exec'd
    finally:
        os.kill(pid, 9)
    screen.runCmdAndSaveProcessIdToFile("exit 0", str(pidfile), "a")
    assert len(pidfile.read_text().split()) == 2


@pytest.mark.parametrize("target", ["file", "dangling"])
def test_pid_file_is_not_written_through_a_link(rx, tmp_path, target):
    from Plugins.Extensions.Vexilo.Tarnix import Vexilo

    screen = rx.session.open(Vexilo)
    victim = tmp_path / "victim"
    if target == "file":
        victim.write_text("keep me\n")
    pidfile = tmp_path / "player.pid"
    pidfile.symlink_to(victim)
    screen.runCmdAndSaveProcessIdToFile("exit 0", str(pidfile), "w")
    assert not pidfile.is_symlink() and pidfile.read_text().strip().isdigit()
    if target == "file":
        assert victim.read_text() == "keep me\n"
    else:
        assert not victim.exists()


def test_player_line_and_footer(rx):
    """The line names the channel while its player runs, and says stopped
    with the player's failure lines once it ends; green stops it too."""
    from Plugins.Extensions.Vexilo import audioplayer
    from Plugins.Extensions.Vexilo.Tarnix import Vexilo

    screen = rx.session.open(Vexilo)
    assert screen["player"].text == "" and "GREEN" in screen["footer"].text
    screen.currentChannel = ("Morning News", "ffmpeg http://localhost/ch/101")
    screen.runCmdAndSaveProcessIdToFile("echo 'Not all elements could be created.' >&2; exit 0",
                                        "/dev/null", "w")
    assert screen["player"].text == "Playing: Morning News"
    rx.run_until(lambda: screen["player"].text.startswith("Stopped"))
    assert screen["player"].text == "Stopped: Morning News - Not all elements could be created."

    screen.currentChannel = ("World Report", "ffmpeg http://localhost/ch/102")
    screen.runCmdAndSaveProcessIdToFile("sleep 30", "/dev/null", "w")
    again = rx.session.open(Vexilo)                    # another channel screen shows the same line
    assert again["player"].text == "Playing: World Report"
    rx.fire("green")
    assert again["player"].text == "Stopped: World Report"
    rx.fire("cancel")
    assert screen["player"].text == "Stopped: World Report"
    audioplayer.current.container.kill()


def test_container_reports_output_and_exit_status(rx):
    from enigma import eConsoleAppContainer

    container, out, closed = eConsoleAppContainer(), [], []
    container.dataAvail.append(out.append)
    container.appClosed.append(closed.append)
    assert container.execute("echo hello; exit 3") == 0
    assert container.running() and container.getPID() > 0
    assert container.execute("true") == -1          # one command at a time
    rx.run_until(lambda: closed)
    assert (b"".join(out), closed, container.running()) == (b"hello\n", [3], False)



@pytest.fixture
def late_reaping(monkeypatch):
    """Twisted starts watching each new child only once it has ended, as on
    a machine too busy to get there between the fork and the watching."""
    from twisted.internet import process

    from receiver import processes

    register = process.registerReapProcessHandler

    def register_once_ended(pid, handler):
        deadline = time.monotonic() + 10
        while processes.alive(pid) and time.monotonic() < deadline:
            time.sleep(0.01)
        register(pid, handler)

    monkeypatch.setattr(process, "registerReapProcessHandler", register_once_ended)


def test_container_keeps_the_pid_of_a_command_that_ends_at_once(rx, late_reaping):
    from enigma import eConsoleAppContainer

    container, closed = eConsoleAppContainer(), []
    assert container.execute("exit 4") == 0
    container.appClosed.append(closed.append)       # as the plug-in does, after the start
    assert type(container.getPID()) is int and container.getPID() > 0
    rx.run_until(lambda: closed)
    assert (closed, container.running()) == ([4], False)

@pytest.fixture
def portal(tmp_path):
    """(receiver, emulator) with the emulator configured as the portal."""
    import receiver
    from portal import Portal

    p = Portal()
    p.listen(0)
    rx = receiver.boot(portals=[p.portal_text()], log_path=str(tmp_path / "plugin.log"))
    yield rx, p
    p.stop()


def test_channel_browser_goes_from_genres_to_a_playing_channel(portal):
    """As in the receiver's channel list, a genre's channels open with the
    cursor on the first, and going back puts it on the genre left; the
    title names the genre."""
    from Plugins.Extensions.Vexilo.Tarnix import Vexilo

    rx, p = portal
    screen = rx.session.open(Vexilo)
    status, title = screen["status"], screen["title"]
    assert (status.visible, status.text) == (True, "Press OK to load the genres.")
    rx.fire("ok")
    rx.run_until(lambda: screen["list"].visible)
    assert screen["list"].instance.lines[:3] == ["News", "Music", "Sports"]
    rx.fire("down")
    rx.fire("ok")
    rx.run_until(lambda: screen.inChannels)
    assert screen["list"].getCurrent() == "Classic Hits" and not screen.inGeneres
    assert title.text == "Live TV - Music"
    rx.fire("ok")
    rx.run_until(lambda: not screen.inProgress)
    playing = rx.session.nav.getCurrentlyPlayingServiceReference().toString()
    assert playing.startswith("4097:") and playing.endswith("/stream/201.wav")
    assert [r.action for r in p.requests] == ["handshake", "get_genres", "get_ordered_list", "create_link"]
    rx.fire("cancel")                                # back to the genres
    assert screen.inGeneres and rx.session.current is screen
    assert (screen["list"].getCurrent(), title.text) == ("Music", "Live TV")


def test_token_reload_calls_back_by_name(portal):
    from Plugins.Extensions.Vexilo.Tarnix import Vexilo

    rx, p = portal
    screen = rx.session.open(Vexilo)
    screen.currentChannel = ("Morning News", "ffmpeg http://localhost/ch/101")
    screen.reloadToken(callback="rePlay")
    rx.run_until(lambda: [r.action for r in p.requests] == ["handshake", "create_link"] and not screen.inProgress)
    assert rx.session.nav.getCurrentlyPlayingServiceReference().toString().endswith("/stream/101.wav")


def test_failed_request_shows_and_logs_and_late_replies_are_dropped(portal):
    from Plugins.Extensions.Vexilo.Tarnix import Vexilo

    rx, p = portal
    p.fail("handshake", "close")
    screen = rx.session.open(Vexilo)
    rx.fire("ok")
    rx.run_until(lambda: not screen.inProgress)
    assert screen["status"].text == "Connection Failed."
    assert rx.log_lines() == ["Token request failed : Connection was closed cleanly."]
    p.fail("handshake", "slow", delay=0.2)
    rx.fire("ok")
    rx.fire("cancel")                                # closes while the reply is outstanding
    rx.run_until(lambda: len(p.requests) == 2)
    deadline = time.monotonic() + 0.5
    rx.run_until(lambda: time.monotonic() > deadline)
    assert rx.session.dialogs == [] and len(rx.log_lines()) == 1


def test_ended_children_are_collected_and_twisted_still_hears_of_its_own(rx):
    from enigma import eConsoleAppContainer

    from receiver import processes

    container, closed = eConsoleAppContainer(), []
    container.appClosed.append(closed.append)
    stranger = os.posix_spawnp("true", ["true"], os.environ)   # not started through Twisted
    assert container.execute("exit 5") == 0
    ours = container.getPID()
    deadline = time.monotonic() + 10
    while (processes.alive(stranger) or processes.alive(ours)) and time.monotonic() < deadline:
        time.sleep(0.01)

    processes.reap_ended()

    assert not os.path.exists("/proc/%d" % stranger)
    rx.run_until(lambda: closed)
    assert closed == [5]
