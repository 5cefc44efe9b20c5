# SPDX-License-Identifier: GPL-2.0-or-later
"""The portal request chain with real failures: the emulator's faults, a
host that does not resolve, a port that refuses, configured texts that do
not validate, and the bearer token across portals."""
import json
import os
import socket

import pytest
from account_support import BOX_HEADERS, MAC, actions, labels, settled
from twisted.internet import reactor
from twisted.web.resource import Resource
from twisted.web.server import Site

CHAIN = ["handshake", "get_profile", "get_main_info"]


@pytest.mark.parametrize("action, mode, text, logged, asked", [
    ("handshake", "close", "Connection Failed.", None, 1),
    ("get_profile", "close", "Connection Failed.", None, 1),
    ("get_main_info", "close", "Connection Failed.", None, 1),
    ("handshake", "500", "Unhandled exception", "500 Internal Server Error", 3),
    ("get_main_info", "500", "Unhandled exception", "500 Internal Server Error", 3),
    ("handshake", "notutf8", "Unhandled exception", "can't decode byte 0xff", 3),
    ("get_profile", "notutf8", "Unhandled exception", "can't decode byte 0xff", 3),
    ("get_main_info", "notutf8", "Unhandled exception", "can't decode byte 0xff", 3),
    ("handshake", "notjson", "Login Failed.", None, 0),
    ("handshake", "nomember", "Login Failed.", None, 0),
    ("get_profile", "notjson", "Login Failed.", None, 0),
    ("get_main_info", "notjson", "Login Failed.", None, 0),
    ("get_main_info", "nomember", "Login Failed.", None, 0),
])
def test_failure_texts(boot, portal, error_messages, action, mode, text, logged, asked):
    portal.fail(action, mode)
    rx, launcher = boot([portal.portal_text(MAC)])
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: settled(screen))

    assert labels(screen) == {
        "message": (text, True),
        "mac_icon": ("", False),
        "sub_info_icon": ("", False),
        "mac": ("", True),
        "sub_info": ("", True),
    }
    assert actions(portal) == CHAIN[:CHAIN.index(action) + 1]
    log = rx.log_lines()
    if logged:
        assert len(log) == 1 and logged in log[0]
    else:
        assert log == []
    # As in the plain-Python twin: once per test the failure's message is compared with.
    assert len(error_messages) == asked


@pytest.fixture
def error_messages(monkeypatch):
    """What each call of a failure's getErrorMessage() answered."""
    from twisted.python.failure import Failure

    real, shown = Failure.getErrorMessage, []

    def counted(failure):
        shown.append(real(failure))
        return shown[-1]
    monkeypatch.setattr(Failure, "getErrorMessage", counted)
    return shown


class FailingResolver:
    """Resolves no name, at once and without the network."""

    def resolveHostName(self, receiver, hostName, portNumber=0, addressTypes=None,
                        transportSemantics="TCP"):
        from twisted.internet._resolver import HostResolution

        resolution = HostResolution(hostName)
        receiver.resolutionBegan(resolution)
        receiver.resolutionComplete()
        return resolution


@pytest.fixture
def refusing_port():
    """A loopback port that is bound but not listening: connections to it
    are refused."""
    sock = socket.socket()
    sock.bind(("127.0.0.1", 0))
    yield sock.getsockname()[1]
    sock.close()


def test_unresolvable_host(boot, error_messages):
    rx, launcher = boot(["http://portal.example:8080/c/?mac=" + MAC])
    reactor.installNameResolver(FailingResolver())
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: settled(screen))
    assert screen["message"].getText() == "DNS lookup failed"
    assert rx.log_lines() == []
    assert len(error_messages) == 2


def test_refused_connection(boot, refusing_port, error_messages):
    rx, launcher = boot(["http://127.0.0.1:%d/c/?mac=%s" % (refusing_port, MAC)])
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: settled(screen))
    assert screen["message"].getText() == "Unhandled exception"
    log, = rx.log_lines()
    assert "refused" in log
    assert len(error_messages) == 3


@pytest.mark.parametrize("text, shown", [
    ("{base}/c/?mac=00-1A-79-00-00-01", "Invalid MAC Address"),
    ("{base}/c/?mac=00:1A:79:00:00", "Invalid MAC Address"),
    ("ftp://x/c/?mac=zz", "Invalid MAC Address"),
    ("http:///c/?mac=" + MAC, "Host is invalid"),
    ("HTTP://x/c/?mac=" + MAC, "Host is invalid"),
    ("ftp://x/c/?mac=" + MAC, "Host is invalid"),
], ids=["dashes", "ten-digits", "mac-checked-first", "bare-http", "capitals", "ftp"])
def test_invalid_configuration_sends_nothing(boot, portal, text, shown):
    rx, launcher = boot([text.format(base=portal.base_url)])
    launcher.HEADERS[b"Authorization"] = "Bearer earlier"
    before = dict(launcher.HEADERS)
    screen = rx.session.open(launcher.AccountInfo)

    assert labels(screen) == {name: ("", True) for name in labels(screen)} | {"message": (shown, True)}
    assert launcher.HEADERS == before
    assert portal.requests == []


@pytest.mark.parametrize("mac", ["001A79000001", "00:1a:79:00:00:01", MAC + "-box"])
def test_valid_mac_goes_out_as_configured(boot, portal, mac):
    rx, launcher = boot([portal.portal_text(mac)])
    rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: portal.requests)
    handshake = portal.requests[0]
    assert handshake.args["mac"] == mac
    assert handshake.headers["cookie"] == "mac=%s; stb_lang=en;" % mac


class CannedPortal(Resource):
    """Answers each action with a fixed JSON document and keeps the headers
    of every request."""
    isLeaf = True

    def __init__(self, replies):
        super().__init__()
        self.replies = replies
        self.seen = []

    def render_GET(self, request):
        action = request.args[b"action"][0].decode()
        self.seen.append((action, request.getHeader(b"authorization")))
        return json.dumps(self.replies[action]).encode()


@pytest.mark.parametrize("token, phone, bearer, expiry", [
    ("A1B2", "2030-01-31", "Bearer A1B2", "Expire on : 2030-01-31"),
    (123, 20300131, "Bearer 123", "Expire on : 20300131"),
    (None, None, "Bearer None", "Expire on : None"),
    (True, False, "Bearer True", "Expire on : False"),
    ("A1B2", "31.01.2030 {0} \u2713", "Bearer A1B2", "Expire on : 31.01.2030 {0} \u2713"),
    ("A1B2", {"ends": ["\u00e9t\u00e9"]}, "Bearer A1B2", "Expire on : {'ends': ['\u00e9t\u00e9']}"),
], ids=["text", "number", "null", "bool", "braces and wide text", "object"])
def test_reply_values_as_text(boot, token, phone, bearer, expiry):
    canned = CannedPortal({"handshake": {"js": {"token": token}},
                           "get_profile": {},
                           "get_main_info": {"js": {"phone": phone}}})
    port = reactor.listenTCP(0, Site(canned), interface="127.0.0.1").getHost().port
    rx, launcher = boot(["http://127.0.0.1:%d/c/?mac=%s" % (port, MAC)])
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: settled(screen))

    assert launcher.HEADERS[b"Authorization"] == bearer
    assert canned.seen[1:] == [("get_profile", bearer.encode()), ("get_main_info", bearer.encode())]
    assert screen["sub_info"].getText() == expiry


def test_second_portal_never_sees_first_token(boot, portal):
    from portal import Portal

    second = Portal()
    second.listen(0)
    rx, launcher = boot([portal.portal_text(MAC), second.portal_text(MAC)])
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: settled(screen))
    rx.fire("cancel")

    launcher.conf.portal.value = 1
    screen = rx.session.open(launcher.AccountInfo)
    rx.run_until(lambda: settled(screen))

    first_token, = portal.tokens
    second_token, = second.tokens
    assert [r.headers.get("authorization") for r in second.requests] == [
        None, "Bearer " + second_token, "Bearer " + second_token]
    assert screen["sub_info"].visible and screen["sub_info"].getText().startswith("Expire on : ")
    assert first_token != second_token
    assert list(launcher.HEADERS) == BOX_HEADERS + [b"Cookie", b"Authorization"]


@pytest.fixture
def idle_screen(boot, portal):
    """An open account screen whose chain stopped at validation."""
    rx, launcher = boot([portal.portal_text("not-a-mac")])
    return rx, launcher, rx.session.open(launcher.AccountInfo)


def test_call_api_defaults(idle_screen, portal):
    rx, launcher, screen = idle_screen
    bodies = []
    screen.callApi(portal.base_url + "/portal.php?type=stb&action=handshake&token=&mac=" + MAC, bodies.append)
    assert labels(screen)["message"] == ("Please wait....", True)
    assert not screen["mac_icon"].visible and not screen["sub_info_icon"].visible
    rx.run_until(lambda: bodies)
    assert json.loads(bodies[0])["js"]["token"] == portal.tokens[0]


@pytest.mark.parametrize("message, shown, logged", [
    ("Connection was closed cleanly.", "Connection Failed.", []),
    ("Connection was closed cleanly. Again.", "Unhandled exception",
     ["Connection was closed cleanly. Again."]),
    ("lookup: DNS lookup failed: no name", "DNS lookup failed", []),
])
def test_error_texts(idle_screen, message, shown, logged):
    from twisted.python.failure import Failure

    rx, launcher, screen = idle_screen
    screen.errorCall(Failure(RuntimeError(message)))
    assert screen["message"].getText() == shown
    assert rx.log_lines() == logged


@pytest.mark.parametrize("call", [lambda s: s.errorCall(), lambda s: s.errorCall(None)],
                         ids=["no-argument", "none"])
def test_error_call_without_failure(idle_screen, call):
    rx, launcher, screen = idle_screen
    assert call(screen) is None
    assert screen["message"].getText() == "Invalid MAC Address"
    assert rx.log_lines() == []


def test_guard_lets_interrupts_through(idle_screen, monkeypatch):
    rx, launcher, screen = idle_screen

    class Interrupted:
        @staticmethod
        def loads(text):
            raise KeyboardInterrupt

    monkeypatch.setattr(launcher, "json", Interrupted)
    with pytest.raises(KeyboardInterrupt):
        screen.parseToken(b"{}")
    assert screen["message"].getText() == "Invalid MAC Address"


def test_request_texts_are_not_stored_whole():
    with open(os.path.join(os.environ["VEXILO_LIB"], "Launcher.so"), "rb") as f:
        binary = f.read()
    for text in (b"action=handshake", b"action=get_profile", b"action=get_main_info"):
        assert text not in binary


def test_address_adds_through_the_host_texts_own_addition(boot):
    """`host` + request text + `mac` is Python's addition: a host text of a
    str subclass is asked first."""
    from twisted.internet.defer import Deferred

    class Host(str):
        def __add__(self, other):
            added.append(other)
            return str(self) + other

    added, requested = [], []
    rx, launcher = boot(["http://127.0.0.1:1/c/?mac=" + MAC])
    launcher.getPage = lambda url, headers: requested.append(url) or Deferred()
    screen = rx.session.open(launcher.AccountInfo)
    requested.clear()
    screen.host = Host("http://127.0.0.1:1")

    screen.getToken()

    token_text = "/portal.php?type=stb&action=handshake&token=&mac="
    assert added == [token_text]
    assert requested == [("http://127.0.0.1:1" + token_text + MAC).encode()]
