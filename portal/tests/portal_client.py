# SPDX-License-Identifier: GPL-2.0-or-later
"""A reactor pumped by hand and a real HTTP client (Twisted's Agent) for
the portal's tests.

The reactor is imported only when a Loop is made, so that each forked
test child builds its own."""

import json
import time
from typing import NamedTuple

MAC = "00:1A:79:00:00:01"
COOKIE = f"mac={MAC}; stb_lang=en;"
HANDSHAKE = "/portal.php?type=stb&action=handshake&token=&mac="
PROFILE = "/portal.php?type=stb&action=get_profile"
MAIN_INFO = "/portal.php?type=account_info&action=get_main_info&mac="


class Reply(NamedTuple):
    code: int
    headers: dict
    body: bytes
    length: object   # the announced Content-Length, or UNKNOWN_LENGTH

    def json(self):
        return json.loads(self.body.decode("utf-8"))


class Loop:
    """Runs the global reactor in small steps until a Deferred fires."""

    def __init__(self):
        from twisted.internet import reactor
        self.reactor = reactor
        if not reactor.running:
            # the thread pool that resolves addresses starts with the reactor
            reactor.startRunning(installSignalHandlers=False)

    def wait(self, d, timeout=10.0):
        """The result of `d`; its failure is raised as the exception."""
        outcome = []
        d.addBoth(outcome.append)
        deadline = time.monotonic() + timeout
        while not outcome:
            if time.monotonic() > deadline:
                raise AssertionError(f"nothing within {timeout} s")
            self.reactor.iterate(0.01)
        from twisted.python.failure import Failure
        if isinstance(outcome[0], Failure):
            outcome[0].raiseException()
        return outcome[0]

    def spin(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.reactor.iterate(0.01)


class Client:
    """GET requests over real HTTP with the headers a set-top box sends."""

    def __init__(self, loop):
        from twisted.web.client import Agent
        self.loop = loop
        self.agent = Agent(loop.reactor)

    def request(self, url, headers=None):
        """A Deferred that fires with the Response (body not read)."""
        from twisted.web.http_headers import Headers
        h = Headers({b"User-Agent": [b"Mozilla/5.0 (QtEmbedded; MAG200)"]})
        for name, value in (headers or {}).items():
            h.setRawHeaders(name, [value])
        return self.agent.request(b"GET", url.encode(), h)

    def get(self, url, headers=None, timeout=10.0):
        """The whole reply, waiting for it."""
        return self.loop.wait(self.fetch(url, headers), timeout)

    def fetch(self, url, headers=None):
        """A Deferred that fires with the whole Reply."""
        from twisted.web.client import readBody

        def read(response):
            d = readBody(response)
            d.addCallback(lambda body: Reply(
                response.code,
                {k.decode().lower(): b", ".join(v).decode()
                 for k, v in response.headers.getAllRawHeaders()},
                body, response.length))
            return d
        return self.request(url, headers).addCallback(read)

    def login(self, portal, mac=MAC):
        """Handshakes and returns the headers of an authorised request."""
        token = self.get(portal.base_url + HANDSHAKE + mac).json()["js"]["token"]
        return {"Authorization": f"Bearer {token}",
                "Cookie": f"mac={mac}; stb_lang=en;"}
