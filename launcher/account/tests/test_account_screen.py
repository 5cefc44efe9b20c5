# SPDX-License-Identifier: GPL-2.0-or-later
"""The account screen against the portal emulator over loopback: the result
it shows, its skin, where it takes the portal address and MAC from, and
closing it while a request is outstanding."""
import time
import types

import pytest
from account_support import BOX_HEADERS, MAC, actions, labels, settled


@pytest.mark.parametrize("hd, fault", [
    (True, None),
    (False, None),
    # any JSON at all answers the profile request
    (True, ("get_profile", "nomember")),
], ids=["hd", "fhd", "profile-without-js"])
def test_account_shown(boot, portal, hd, fault):
    if fault:
        portal.fail(*fault)
    rx, launcher = boot([portal.portal_text(MAC)], hd=hd)
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: settled(screen))

    assert labels(screen) == {
        "mac": ("MAC : " + MAC, True),
        "sub_info": ("Expire on : 2027-06-30 23:59:59", True),
        "mac_icon": ("", True),
        "sub_info_icon": ("", True),
        "message": ("Please wait....", False),
    }
    assert rx.log_lines() == []

    from Plugins.Extensions.Vexilo.commons.commons import readFromFile
    name = "/HD/TarnixInfo.xml" if hd else "/FHD/TarnixInfoFHD.xml"
    assert screen.skin == readFromFile("assets/skin/" + name)


def test_opened_from_the_menu(boot, portal):
    rx, launcher = boot([portal.portal_text(MAC)])
    menu = rx.session.open(launcher.VexiloLauncher)
    for _ in range(3):  # the fourth box: "Account Info"
        assert rx.fire("right")
    assert rx.fire("ok")
    screen = rx.session.current
    assert type(screen) is launcher.AccountInfo
    rx.run_until(lambda: settled(screen))
    assert screen["mac"].getText() == "MAC : " + MAC
    assert screen["sub_info"].getText() == "Expire on : 2027-06-30 23:59:59"

    assert rx.fire("cancel")
    assert rx.session.current is menu
    assert rx.fire("cancel")


def test_requests_and_headers(boot, portal):
    rx, launcher = boot([portal.portal_text(MAC)])
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: settled(screen))

    token, = portal.tokens
    assert [(r.path, r.args) for r in portal.requests] == [
        ("/portal.php", {"type": "stb", "action": "handshake", "token": "", "mac": MAC}),
        ("/portal.php", {"type": "stb", "action": "get_profile"}),
        ("/portal.php", {"type": "account_info", "action": "get_main_info", "mac": MAC}),
    ]
    for request, authorization in zip(portal.requests, [None, token, token]):
        assert request.headers["cookie"] == "mac=%s; stb_lang=en;" % MAC
        assert request.headers["x-user-agent"] == "Model: MAG250; Link: WiFi"
        assert request.headers["user-agent"] == "Twisted PageGetter"   # the getter's own, not the module's
        assert request.headers.get("authorization") == (authorization and "Bearer " + token)

    # The screen writes into the module's own dictionary, and it keeps them.
    assert screen.headers is launcher.HEADERS
    rx.fire("cancel")
    assert list(launcher.HEADERS) == BOX_HEADERS + [b"Cookie", b"Authorization"]
    assert launcher.HEADERS[b"Cookie"] == ("mac=%s; stb_lang=en;" % MAC).encode()
    assert launcher.HEADERS[b"Authorization"] == "Bearer " + token


@pytest.mark.parametrize("text, host, mac", [
    ("http://h:1/c/?mac=zz", "http://h:1", "zz"),
    ("http://h/c/a/c/?mac=yy&mac=zz", "http://h/c/a", "zz"),
    ("http://h?mac=zz", "http://h?mac=zz", "zz"),
    ("http://h/c/?x=zz", "http://h", "http://h/c/?x=zz"),
], ids=["plain", "twice", "no-/c", "no-mac="])
def test_host_and_mac_from_configuration(boot, text, host, mac):
    # None of these MACs is valid, so the screen sends nothing.
    rx, launcher = boot([text])
    screen = rx.session.open(launcher.AccountInfo)
    assert (screen.host, screen.mac) == (host, mac)
    assert screen["message"].getText() == "Invalid MAC Address"


def test_unreadable_mac_gives_none(boot, portal, monkeypatch):
    rx, launcher = boot([portal.portal_text(MAC)])
    conf = launcher.conf

    class Portals:
        """The selected entry can be read once; the second read fails."""
        reads = 0

        def __getitem__(self, key):
            Portals.reads += 1
            if Portals.reads > 1:
                raise RuntimeError("configuration went away")
            return conf.portals[key]

    class Conf:
        portal = conf.portal
        portals = Portals()

    monkeypatch.setattr(launcher, "conf", Conf())
    screen = rx.session.open(launcher.AccountInfo)
    assert (screen.host, screen.mac) == (portal.base_url, None)
    assert screen["message"].getText() == "Invalid MAC Address"
    assert portal.requests == []


@pytest.mark.parametrize("change", ["missing-entry", "not-text"])
def test_unusable_portal_entry_refuses_to_open(boot, change):
    rx, launcher = boot(["http://h/c/?mac=" + MAC])
    if change == "missing-entry":
        launcher.conf.portal.value = 3
    else:
        launcher.conf.portals[0].portal = types.SimpleNamespace(value=42)
    with pytest.raises(Exception):
        rx.session.open(launcher.AccountInfo)
    assert rx.session.dialogs == []


@pytest.mark.parametrize("action", ["handshake", "get_profile", "get_main_info"])
def test_reply_after_close(boot, portal, action):
    portal.fail(action, "slow", delay=0.3)
    rx, launcher = boot([portal.portal_text(MAC)])
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: action in actions(portal))
    assert rx.fire("cancel")
    assert screen not in rx.session.dialogs

    # The slow reply arrives at a closed screen: the chain ends there.
    later = time.monotonic() + 1.0
    rx.run_until(lambda: time.monotonic() > later)
    assert actions(portal)[-1] == action
    assert rx.log_lines() == []
