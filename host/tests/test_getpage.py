# SPDX-License-Identifier: GPL-2.0-or-later
"""getPage over loopback: on the wire and in its outcome as the page getter
of Twisted before 21.2 that receiver images restore (bullseye's Twisted,
under bullseye's own interpreter), redirects, a connection closed before
any response, a failed name lookup."""
import ast
import http
import json
import os
import socket
import subprocess
import threading
from pathlib import Path

import pytest
from twisted.web import resource, server
from twisted.web.util import Redirect

import old_getpage

REPO = Path(__file__).resolve().parents[2]
FOREIGN = Path(os.environ.get("VEXILO_FOREIGN_PYTHON", REPO / "build" / "foreign-python"))


class Echo(resource.Resource):
    isLeaf = True

    def render_GET(self, request):
        request.setHeader(b"content-type", b"application/json")
        headers = {k.decode(): [v.decode() for v in vs] for k, vs in request.requestHeaders.getAllRawHeaders()}
        return json.dumps({"path": request.uri.decode(), "headers": headers}).encode()


@pytest.fixture
def site(rx):
    """(receiver, base address) of a Twisted web server on 127.0.0.1."""
    from twisted.internet import reactor

    root = resource.Resource()
    root.putChild(b"echo", Echo())
    root.putChild(b"moved", Redirect(b"/echo"))
    port = reactor.listenTCP(0, server.Site(root), interface="127.0.0.1")
    yield rx, "http://127.0.0.1:%d" % port.getHost().port
    port.stopListening()


def fetch(rx, url, **kwargs):
    """The body, or the Failure, of one getPage call."""
    from twisted.web.client import getPage

    outcome = []
    getPage(url, **kwargs).addBoth(outcome.append)
    rx.run_until(lambda: outcome)
    return outcome[0]


class WireServer:
    """A raw HTTP server on 127.0.0.1 that keeps the bytes of every request
    as they arrived, one connection at a time. /status/N answers status N
    with "page says N", /status/30N redirects to /status/200, /short/N
    promises more body than it sends. `settle()` waits until every
    connection made so far has been served."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.requests = []
        self._served = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def url(self, path):
        return b"http://127.0.0.1:%d%s" % (self.port, path)

    def _serve(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            with conn:
                request = _read_head(conn)
                if request == b"SETTLE\r\n\r\n":
                    self._served.set()
                    continue
                self.requests.append(request)
                if request:
                    conn.sendall(_reply(request.split(b" ")[1]))

    def settle(self):
        """Every connection made before this call has been served (they
        are served in the order they were made)."""
        self._served.clear()
        with socket.create_connection(("127.0.0.1", self.port)) as conn:
            conn.sendall(b"SETTLE\r\n\r\n")
        assert self._served.wait(120), "the server did not get to its own connection"

    def close(self):
        self.listener.shutdown(socket.SHUT_RDWR)   # wakes the accept
        self._thread.join(120)
        self.listener.close()


def _read_head(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            break
        data += chunk
    return data


def _reply(path):
    kind, code = path.rsplit(b"/", 1)
    code = int(code)
    body = b"page says %d" % code
    head = [b"HTTP/1.1 %d %s" % (code, http.HTTPStatus(code).phrase.encode())]
    if code in (301, 302, 303):
        head.append(b"Location: /status/200")
    head.append(b"Content-Length: %d" % (len(body) + (5 if kind == b"/short" else 0)))
    return b"\r\n".join(head) + b"\r\n\r\n" + body


@pytest.fixture
def wire():
    server = WireServer()
    yield server
    server.close()


def old_python():
    python = FOREIGN / "bin" / "python3.9"
    if not os.access(python, os.X_OK):
        pytest.skip("no bullseye Python 3.9 at hand (tools/cross/foreign-python.sh %s)" % FOREIGN)
    return python


def old_call(wire, url, kwargs):
    """What the old page getter sends and gives for getPage(url, **kwargs):
    (requests, (outcome, errors the reactor logged))."""
    env = {name: value for name, value in os.environ.items() if not name.startswith("PYTHON")}
    done = subprocess.run([str(old_python()), old_getpage.__file__], input=repr((url, kwargs)),
                          capture_output=True, text=True, env=env, timeout=300)
    assert done.returncode == 0, done.stderr
    wire.settle()
    return wire.requests, ast.literal_eval(done.stdout)


def own_call(rx, wire, url, kwargs, logged):
    from twisted.web.client import getPage

    del wire.requests[:]
    result = old_getpage.call(getPage, url, kwargs, lambda done: rx.run_until(done, timeout=120))
    wire.settle()
    errors = [type(f.value).__name__ for f in logged]
    del logged[:]    # the reactor's log of a request it could not write is part of what is compared
    return wire.requests, (result, errors)


BOX = {b"User-Agent": b"Mozilla/5.0 (QtEmbedded; U; Linux; C) MAG200 stbapp", b"Accept": b"*/*",
       b"X-User-Agent": b"Model: MAG250; Link: WiFi", b"Connection": b"keep-Alive",
       b"Cookie": b"mac=00:1A:79:00:00:01; stb_lang=en;", b"Authorization": "Bearer 0123ABCD"}


@pytest.mark.parametrize("path, kwargs, as_text", [
    pytest.param(b"/status/200", {"headers": {b"User-Agent": b"MAG200 stbapp"}}, False, id="user-agent-header"),
    pytest.param(b"/status/200", {"agent": b"MAG200 stbapp"}, False, id="agent-keyword"),
    pytest.param(b"/status/200", {"headers": {b"Connection": b"keep-Alive"}}, False, id="connection"),
    pytest.param(b"/status/200", {"headers": {b"Authorization": "Bearer 0123ABCD"}}, False, id="text-value"),
    pytest.param(b"/status/200", {"headers": {b"X-Name": "Caf\u00e9"}}, False, id="non-ascii-value"),
    pytest.param(b"/status/200", {}, True, id="text-url"),
    pytest.param(b"/status/200", {"headers": BOX}, False, id="the-plug-ins-headers"),
    pytest.param(b"/status/204", {}, False, id="204"),
    pytest.param(b"/status/206", {}, False, id="206"),
    pytest.param(b"/status/301", {}, False, id="301"),
    pytest.param(b"/status/301", {"followRedirect": False}, False, id="301-not-followed"),
    pytest.param(b"/status/404", {}, False, id="404"),
    pytest.param(b"/status/500", {}, False, id="500"),
    pytest.param(b"/short/200", {}, False, id="body-cut-short"),
])
def test_as_the_old_page_getter(rx, wire, twisted_failures, path, kwargs, as_text):
    url = wire.url(path).decode() if as_text else wire.url(path)
    old = old_call(wire, url, kwargs)
    own = own_call(rx, wire, url, kwargs, twisted_failures)
    assert own == old


def test_redirect_is_followed(site):
    rx, base = site
    assert json.loads(fetch(rx, (base + "/moved").encode()))["path"] == "/echo"


def test_redirect_not_followed_when_asked(site):
    from twisted.web import error

    rx, base = site
    failure = fetch(rx, (base + "/moved").encode(), followRedirect=False)
    assert failure.check(error.PageRedirect) and failure.value.location == b"/echo"


@pytest.fixture
def closing_port():
    """A raw server that reads the request, then closes without a reply."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(10)

    def serve():
        try:
            conn, _ = listener.accept()
        except OSError:
            return
        with conn:
            _read_head(conn)

    thread = threading.Thread(target=serve, daemon=True)
    thread.start()
    yield listener.getsockname()[1]
    listener.close()
    thread.join(10)


def test_connection_closed_before_response(rx, closing_port):
    failure = fetch(rx, b"http://127.0.0.1:%d/" % closing_port)
    assert failure.getErrorMessage() == "Connection was closed cleanly."


def test_unresolvable_name(rx):
    from twisted.internet import reactor

    from receiver.resolver import InlineResolver

    def no_names(*args):
        raise socket.gaierror(socket.EAI_NONAME, "Name or service not known")

    reactor.installNameResolver(InlineResolver(reactor, getaddrinfo=no_names))
    failure = fetch(rx, b"http://portal.invalid/c/")
    assert failure.getErrorMessage() == "DNS lookup failed: portal.invalid."


def test_names_resolve_while_the_reactor_is_only_iterated(site):
    rx, base = site
    assert json.loads(fetch(rx, base.replace("127.0.0.1", "localhost").encode() + b"/echo"))["path"] == "/echo"
