# SPDX-License-Identifier: GPL-2.0-or-later
"""Which requests the live view answers, judged on a request's head before
any of its body is read, and how it says no: in plain text that repeats
nothing the client sent.

Only this run's own page is answered: a request names this address as its
one host (a page of another site, reached by a name that resolves to the
loopback interface, is refused), and an origin, when it names one, is this
page's (another site open in the same browser can neither press keys nor
follow the run). A body is a key name: a few bytes, its length given."""
from twisted.web import http, resource
from twisted.web.error import UnsupportedMethod

MAX_BODY = 256    # bytes; the longest key name needs a few


def refusal(headers, length, hosts):
    """(status, reason) for a request that is not answered, or None;
    `length` is its body's declared length (None when sent in chunks) and
    `hosts` the Host values that name this address."""
    host = headers.getRawHeaders(b"host", [])
    origin = headers.getRawHeaders(b"origin", [])
    if len(host) > 1 or len(origin) > 1:
        return http.BAD_REQUEST, "A request here names its host and origin once."
    if not host or host[0] not in hosts or (origin and origin[0] not in [b"http://" + h for h in hosts]):
        return http.FORBIDDEN, "Not this run's page."
    if length is None or length > MAX_BODY:
        return (http.REQUEST_ENTITY_TOO_LARGE,
                "A request here carries a key name at most: %d bytes, its length given." % MAX_BODY)
    return None


def plain(request, status, reason):
    """The body of an error answer, its status and type set on `request`."""
    request.setResponseCode(status)
    request.setHeader(b"content-type", b"text/plain; charset=utf-8")
    return reason.encode()


def _closing_answer(status, reason):
    body = reason.encode()
    return b"".join([b"HTTP/1.1 %d %s\r\n" % (status, http.RESPONSES[status]),
                     b"Content-Type: text/plain; charset=utf-8\r\n",
                     b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(body), body])


class Channel(http.HTTPChannel):
    """An HTTP connection that answers a refused request as soon as its head
    is in, and closes without reading the body. `site.hosts()` are the
    Host values that name this address."""

    refused = False

    def allHeadersReceived(self):
        found = refusal(self.requests[-1].requestHeaders, self.length, self.site.hosts())
        if found is None:
            return http.HTTPChannel.allHeadersReceived(self)
        self.refused = True
        self.transport.write(_closing_answer(*found))
        self.loseConnection()

    # what still arrives of a refused request is dropped, not handled
    def allContentReceived(self):
        if not self.refused:
            http.HTTPChannel.allContentReceived(self)

    def rawDataReceived(self, data):
        if not self.refused:
            http.HTTPChannel.rawDataReceived(self, data)


class Refused(resource.Resource):
    """An error answer, in plain text, to any request that reaches it."""
    isLeaf = True

    def __init__(self, status, reason):
        resource.Resource.__init__(self)
        self.status, self.reason = status, reason

    def render(self, request):
        return plain(request, self.status, self.reason)


NOT_FOUND = Refused(http.NOT_FOUND, "Nothing here.")


def verbs_in_plain(render):
    """`render` of a Resource, with a method it has no render_ method for
    answered 405 in plain text (Twisted's own answer is a page that
    repeats the address and the method)."""
    def plain_render(self, request):
        try:
            return render(self, request)
        except UnsupportedMethod as e:
            request.setHeader(b"allow", b", ".join(e.allowedMethods))
            return plain(request, http.NOT_ALLOWED, "Not a method this address takes.")
    return plain_render
