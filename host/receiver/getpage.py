# SPDX-License-Identifier: GPL-2.0-or-later
"""twisted.web.client.getPage as receiver images restore it: the page
getter of Twisted before 21.2, one HTTP/1.0 request per connection, on the
reactor, no threads.

What a caller meets:
- `url` is bytes; text raises TypeError at once.
- The request line says HTTP/1.0. The getter writes Host (unless `headers`
  has one) and User-Agent (always `agent`: a User-Agent in `headers` is not
  sent), Content-Length when there is `postdata`, then `headers` in their
  order (names matched without case, the last of a name kept; Connection
  passes as given), and a Cookie of `headers` last.
- Names are bytes; text values are encoded as ASCII while the request is
  written. A value that is not ASCII, or a text name, breaks writing it: the
  reactor logs the error, the connection drops, and the page fails with it.
- The Deferred fires once the connection has closed: with the body on 200,
  201 and 202; 301, 302 and 303 are followed (PageRedirect when
  `followRedirect` is false, InfiniteRedirection after `redirectLimit`);
  every other status fails with twisted.web.error.Error(status, message,
  body). A body cut short of its Content-Length gives PartialDownloadError;
  a connection closed before the reply, the reason ("Connection was closed
  cleanly."); a failed connection, its error ("DNS lookup failed: ...").
  `timeout` (seconds, 0 = none) fails with defer.TimeoutError.
"""
from twisted.internet import defer, protocol, reactor
from twisted.python.failure import Failure
from twisted.web import error, http
from twisted.web.client import URI, PartialDownloadError

SUCCESS = {b"200", b"201", b"202"}
REDIRECTS = {b"301", b"302", b"303"}
WRITTEN_BY_GETTER = {b"host", b"user-agent", b"cookie", b"content-length"}


class _PageGetter(http.HTTPClient):
    """One connection of a page request: writes the request, reads the
    reply, and hands the outcome to its factory."""
    quiet = False           # the outcome is settled: the end of this connection says nothing

    def connectionMade(self):
        page = self.factory
        self.sendCommand(page.method, page.path)
        self.sendHeader(b"Host", page.header(b"host", page.host_and_port()))
        self.sendHeader(b"User-Agent", page.agent)
        if page.postdata is not None:
            self.sendHeader(b"Content-Length", b"%d" % len(page.postdata))
        for key, (name, value) in page.headers.items():
            if key not in WRITTEN_BY_GETTER:
                self.sendHeader(name, value)
        if b"cookie" in page.headers:
            self.sendHeader(b"Cookie", page.header(b"cookie"))
        self.endHeaders()
        if page.postdata is not None:
            self.transport.write(page.postdata)

    def handleStatus(self, version, status, message):
        self.status, self.message, self.replied = status, message, {}

    def handleHeader(self, key, value):
        self.replied.setdefault(key.lower(), []).append(value)

    def handleEndHeaders(self):
        location = self.replied.get(b"location")
        if self.status in REDIRECTS and location:
            self.end_quietly(self.factory.redirect(self.status, self.message, location[0]))

    def handleResponse(self, body):
        if self.quiet:
            return
        if self.status not in SUCCESS:
            self.factory.settle(Failure(error.Error(self.status, self.message, body)))
        elif self.length:
            self.factory.settle(Failure(PartialDownloadError(self.status, self.message, body)))
        else:
            self.factory.settle(body)
        self.transport.loseConnection()

    def end_quietly(self, outcome):
        """Closes this connection with the outcome settled (None: another
        connection follows a redirect)."""
        if outcome is not None:
            self.factory.settle(outcome)
        self.quiet = True
        self.transport.loseConnection()

    def timedOut(self):
        page = self.factory
        page.settle(Failure(defer.TimeoutError("Getting %s took longer than %s seconds." % (page.url, page.timeout))))
        self.quiet = True
        self.transport.abortConnection()

    def connectionLost(self, reason):
        if not self.quiet:
            http.HTTPClient.connectionLost(self, reason)
            self.factory.settle(reason)
        self.factory.connection_ended(self)


class _PageRequest(protocol.ClientFactory):
    """One getPage call: its request, the connections it takes (a new one
    for each redirect followed) and its Deferred."""
    protocol = _PageGetter
    noisy = False

    def __init__(self, url, contextFactory, method, postdata, headers, agent, timeout, followRedirect,
                 redirectLimit):
        self.contextFactory, self.method, self.postdata, self.agent = contextFactory, method, postdata, agent
        self.timeout, self.followRedirect, self.redirectLimit = timeout, followRedirect, redirectLimit
        self.headers = {_lower(name): (name, value) for name, value in (headers or {}).items()}
        if postdata is not None:
            self.headers.setdefault(b"connection", (b"connection", b"close"))
        self.redirects = 0
        self.outcome = None
        self.current = None     # the connection whose end delivers the outcome
        self.deferred = defer.Deferred()
        self.scheme = self.host = self.port = None
        self.go(url)

    def header(self, key, default=None):
        return self.headers.get(key, (None, default))[1]

    def host_and_port(self):
        default = {b"http": 80, b"https": 443}.get(self.scheme)
        return self.host if self.port == default else b"%s:%d" % (self.host, self.port)

    def go(self, url):
        """Connects for `url`; one without scheme and host (a redirect to
        a path) stays on the host it came from."""
        self.url, uri = url, URI.fromBytes(url)
        if uri.scheme and uri.host:
            self.scheme, self.host, self.port = uri.scheme, uri.host, uri.port
        self.path = uri.originForm
        host = self.host.decode("ascii")
        if self.scheme == b"https":
            from twisted.internet import ssl
            reactor.connectSSL(host, self.port, self, self.contextFactory or ssl.ClientContextFactory())
        else:
            reactor.connectTCP(host, self.port, self)

    def redirect(self, status, message, location):
        """The outcome of a redirect to `location`, or None when it is
        followed."""
        if not self.followRedirect:
            return Failure(error.PageRedirect(status, message, location=location))
        self.redirects += 1
        if self.redirects >= self.redirectLimit:
            return Failure(error.InfiniteRedirection(status, b"Infinite redirection detected", location=location))
        if status == b"303":
            self.method = b"GET"
        self.go(location)
        return None

    def buildProtocol(self, addr):
        getter = protocol.ClientFactory.buildProtocol(self, addr)
        self.current = getter
        if self.timeout:
            self.deferred.addBoth(_cancel, reactor.callLater(self.timeout, getter.timedOut))
        return getter

    def settle(self, outcome):
        if self.outcome is None:
            self.outcome = outcome

    def connection_ended(self, getter):
        if getter is self.current and self.outcome is not None:
            self.deliver()

    def clientConnectionFailed(self, connector, reason):
        self.settle(reason)
        self.deliver()

    def deliver(self):
        if self.deferred.called:
            return
        if isinstance(self.outcome, Failure):
            self.deferred.errback(self.outcome)
        else:
            self.deferred.callback(self.outcome)


def _cancel(result, call):
    if call.active():
        call.cancel()
    return result


def _lower(name):
    return name.lower() if isinstance(name, (bytes, str)) else name


def getPage(url, contextFactory=None, method=b"GET", postdata=None, headers=None,
            agent=b"Twisted PageGetter", timeout=0, followRedirect=True, redirectLimit=20):
    if not isinstance(url, bytes):
        raise TypeError("getPage takes the address as bytes, not %s" % type(url).__name__)
    return _PageRequest(url.strip(), contextFactory, method, postdata, headers, agent, timeout,
                        followRedirect, redirectLimit).deferred


def install():
    import twisted.web.client
    twisted.web.client.getPage = getPage
