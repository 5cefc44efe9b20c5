"""getPage over loopback: bodies, headers as sent, HTTP errors, a
connection closed before any response, a failed name lookup, redirects."""
import json
import socket
import threading

import pytest
from twisted.web import resource, server
from twisted.web.util import Redirect


class Echo(resource.Resource):
    isLeaf = True

    def render_GET(self, request):
        request.setHeader(b"content-type", b"application/json")
        headers = {k.decode(): [v.decode() for v in vs] for k, vs in request.requestHeaders.getAllRawHeaders()}
        return json.dumps({"path": request.uri.decode(), "headers": headers}).encode()


class Status(resource.Resource):
    isLeaf = True

    def __init__(self, code):
        resource.Resource.__init__(self)
        self.code = code

    def render_GET(self, request):
        request.setResponseCode(self.code)
        return b"page says %d" % self.code


@pytest.fixture
def site(rx):
    """(receiver, base address) of a Twisted web server on 127.0.0.1."""
    from twisted.internet import reactor

    root = resource.Resource()
    root.putChild(b"echo", Echo())
    root.putChild(b"missing", Status(404))
    root.putChild(b"broken", Status(500))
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


@pytest.mark.parametrize("as_bytes", [True, False])
def test_body_bytes_and_headers_as_sent(site, as_bytes):
    rx, base = site
    url = base + "/echo?a=1"
    headers = {b"X-Bytes": b"one", "X-Text": "two", b"X-Mixed": "three", "X-Other": b"four",
               b"User-Agent": b"MAG200 stbapp", b"Connection": b"keep-Alive"}
    body = fetch(rx, url.encode() if as_bytes else url, headers=headers)
    assert isinstance(body, bytes)
    echoed = json.loads(body)
    got = {k.lower(): v for k, v in echoed["headers"].items()}
    assert echoed["path"] == "/echo?a=1"
    for name, value in [("x-bytes", "one"), ("x-text", "two"), ("x-mixed", "three"), ("x-other", "four"),
                        ("user-agent", "MAG200 stbapp")]:
        assert got[name] == [value]
    assert len(got["connection"]) == 1   # the client's own, not doubled


@pytest.mark.parametrize("path, status, message", [
    ("/missing", b"404", "404 Not Found"),
    ("/broken", b"500", "500 Internal Server Error"),
])
def test_http_error_status_fails_with_web_error(site, path, status, message):
    from twisted.web import error

    rx, base = site
    failure = fetch(rx, base + path)
    assert failure.check(error.Error)
    assert (failure.value.status, failure.value.response) == (status, b"page says " + status)
    assert failure.getErrorMessage() == message


def test_redirect_is_followed(site):
    rx, base = site
    assert json.loads(fetch(rx, base + "/moved"))["path"] == "/echo"


def test_redirect_not_followed_when_asked(site):
    from twisted.web import error

    rx, base = site
    failure = fetch(rx, base + "/moved", followRedirect=False)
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
            data = b""
            while b"\r\n\r\n" not in data:
                chunk = conn.recv(4096)
                if not chunk:
                    break
                data += chunk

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
    from twisted.internet.interfaces import IHostnameResolver
    from zope.interface import implementer

    @implementer(IHostnameResolver)
    class NoNames:
        def resolveHostName(self, receiver, hostName, portNumber=0, addressTypes=None, transportSemantics="TCP"):
            receiver.resolutionBegan(None)
            receiver.resolutionComplete()

    reactor.installNameResolver(NoNames())
    failure = fetch(rx, b"http://portal.invalid/c/")
    assert "DNS lookup failed" in failure.getErrorMessage()


def test_names_resolve_while_the_reactor_is_only_iterated(site):
    rx, base = site
    assert json.loads(fetch(rx, base.replace("127.0.0.1", "localhost") + "/echo"))["path"] == "/echo"
