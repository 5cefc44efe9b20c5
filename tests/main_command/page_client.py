# SPDX-License-Identifier: GPL-2.0-or-later
"""A page of the live view as a test sees it: plain HTTP over loopback,
with the head written line by line (so that a line can be repeated or
left out) and the event stream read as the events it carries."""
import http.client
import json
import socket
import time
import urllib.parse

WAIT = 30   # seconds for an answer


def address(url):
    parts = urllib.parse.urlsplit(url)
    return parts.hostname, parts.port


def ask(url, method, path, headers, body=b"", send_body=True):
    """(status, content type, body) of one request; `headers` is a list
    of (name, value) lines, Host included where wanted."""
    connection = http.client.HTTPConnection(*address(url), timeout=WAIT)
    try:
        connection.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
        for name, value in headers:
            connection.putheader(name, value)
        connection.endheaders(body if send_body else None)
        answer = connection.getresponse()
        return answer.status, answer.getheader("content-type"), answer.read()
    finally:
        connection.close()


def own_host(url):
    return "%s:%d" % address(url)


class EventStream:
    """An open /events request; read() parses what has arrived."""

    def __init__(self, url):
        self.sock = socket.create_connection(address(url), timeout=WAIT)
        self.sock.sendall(b"GET /events HTTP/1.1\r\nHost: %s\r\n\r\n" % own_host(url).encode())
        self.data = b""
        self.closed = False

    def take(self, size=65536):
        """Reads what has arrived, up to `size` bytes, without waiting."""
        self.sock.setblocking(False)
        try:
            chunk = self.sock.recv(size)
            self.closed = not chunk
            self.data += chunk
        except BlockingIOError:
            pass
        finally:
            self.sock.settimeout(WAIT)

    def wait_for(self, what, check):
        """Reads until check(the events so far) holds; their list."""
        deadline = time.monotonic() + WAIT
        while not check(self.events()):
            if self.closed or time.monotonic() > deadline:
                raise AssertionError("the page did not get %s: %d bytes, versions %r"
                                     % (what, len(self.data), [e["version"] for e in self.events()]))
            self.sock.settimeout(max(0.01, deadline - time.monotonic()))
            chunk = self.sock.recv(65536)
            self.closed = not chunk
            self.data += chunk
        return self.events()

    def read_to_end(self):
        """Reads until the run closes the connection; the events."""
        self.wait_for("the end of the stream", lambda events: self.closed)
        return self.events()

    def events(self):
        """The complete events read so far, parsed."""
        body = self.data.partition(b"\r\n\r\n")[2]
        # the body comes in chunks, "SIZE\r\nDATA\r\n" each
        text = b""
        while body:
            size, _, rest = body.partition(b"\r\n")
            if not rest:
                break
            size = int(size, 16)
            if size == 0 or len(rest) < size + 2:
                break
            text, body = text + rest[:size], rest[size + 2:]
        return [json.loads(block[len(b"data: "):]) for block in text.split(b"\n\n")
                if block.startswith(b"data: ")]

    def close(self):
        self.sock.close()
