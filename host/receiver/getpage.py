"""twisted.web.client.getPage as receiver images still have it, built on
Agent (with redirects followed) and readBody, on the reactor, no threads.

The Deferred fires with the body bytes. Failures: HTTP status >= 400 gives
twisted.web.error.Error(status, message, body); a redirect with
followRedirect=False gives error.PageRedirect; transport failures arrive
unwrapped, as the old page getter reported them (a connection closed
before any response: "Connection was closed cleanly.", an unresolvable
name: "DNS lookup failed: ..."). `timeout` (seconds, 0 = none) fails with
defer.TimeoutError.

Header names and values may be bytes or text. The connection headers
(Connection, Host, Content-Length) are the client's own business and are
not taken from `headers`. A User-Agent header wins over `agent`."""
from io import BytesIO

from twisted.internet import reactor
from twisted.web import error
from twisted.web.client import (Agent, FileBodyProducer, PartialDownloadError, RedirectAgent,
                                readBody)
from twisted.web.http_headers import Headers
from twisted.web.iweb import IPolicyForHTTPS

_OWN_HEADERS = {b"connection", b"host", b"content-length"}


def _bytes(value, what):
    if isinstance(value, bytes):
        return value
    if isinstance(value, str):
        return value.encode("utf-8")
    raise TypeError("header %s must be bytes or text, not %s" % (what, type(value).__name__))


def _headers(headers, agent):
    result = Headers()
    for name, value in (headers or {}).items():
        name = _bytes(name, "name")
        if name.lower() not in _OWN_HEADERS:
            result.addRawHeader(name, _bytes(value, "value"))
    if agent and not result.hasHeader(b"user-agent"):
        result.addRawHeader(b"User-Agent", _bytes(agent, "value"))
    return result


def _policy(contextFactory):
    if contextFactory is None or IPolicyForHTTPS.providedBy(contextFactory):
        return contextFactory
    from twisted.web.client import _DeprecatedToCurrentPolicyForHTTPS
    return _DeprecatedToCurrentPolicyForHTTPS(contextFactory)


def _unwrap(failure):
    """Agent wraps transport failures (ResponseNeverReceived, ResponseFailed,
    ...) in a list of reasons; hand over the first reason."""
    while getattr(failure.value, "reasons", None):
        failure = failure.value.reasons[0]
    return failure


def getPage(url, contextFactory=None, method=b"GET", postdata=None, headers=None,
            agent=b"Twisted PageGetter", timeout=0, followRedirect=True, redirectLimit=20):
    url = _bytes(url, "url") if isinstance(url, str) else url
    if not isinstance(url, bytes):
        raise TypeError("url must be bytes or text")
    base = Agent(reactor, contextFactory=_policy(contextFactory)) if contextFactory is not None \
        else Agent(reactor)
    client = RedirectAgent(base, redirectLimit) if followRedirect else base
    body = None if postdata is None else FileBodyProducer(BytesIO(_bytes(postdata, "body")))
    d = client.request(_bytes(method, "method"), url, _headers(headers, agent), body)

    def received(response):
        def finished(data):
            code = response.code
            status = str(code).encode("ascii")
            if code >= 400:
                raise error.Error(status, response.phrase, data)
            if 300 <= code < 400:
                location = response.headers.getRawHeaders(b"location", [None])[0]
                raise error.PageRedirect(status, response.phrase, data, location)
            return data

        def partial(failure):
            failure.trap(PartialDownloadError)
            return failure.value.response  # the old getter accepted bodies that end with the connection

        return readBody(response).addErrback(partial).addCallback(finished)

    d.addCallback(received)
    d.addErrback(_unwrap)
    if timeout:
        d.addTimeout(timeout, reactor)
    return d


def install():
    import twisted.web.client
    twisted.web.client.getPage = getPage
