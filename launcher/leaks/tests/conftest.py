# SPDX-License-Identifier: GPL-2.0-or-later
"""The leak stage's receiver: the portal emulator on loopback as its
selected portal and the extension built against the debug interpreter's
headers.

Requests are answered by a stand-in for getPage that fires a real Deferred
at once with the reply the emulator gave to the same action over loopback
(recorded once per test): Twisted's HTTP client keeps a few references of
its own per connection, which would hide a leak of the module's."""
import os
import sys
from urllib.parse import parse_qs, urlsplit

import pytest
from twisted.internet import defer
from twisted.internet.error import ConnectionRefusedError

from launcher.testing.fixed_paths import remove_tmp_dir


class Env:
    """What a row needs: the receiver, its session, the module and the
    portal's replies."""

    def __init__(self, rx, launcher, portal):
        self.rx, self.session, self.L, self.portal = rx, rx.session, launcher, portal
        self.replies = {}
        get_page = launcher.getPage

        def recorded(url, **kwargs):
            return get_page(url, **kwargs).addCallback(self.record, url)
        launcher.getPage = recorded
        screen = rx.session.open(launcher.AccountInfo)
        rx.run_until(lambda: len(self.replies) == 3)
        screen.close()
        launcher.getPage = self.answer

    @staticmethod
    def action(url):
        return parse_qs(urlsplit(url).query.decode()).get("action", [None])[0]

    def record(self, body, url):
        self.replies[self.action(url)] = body
        return body

    def answer(self, url, headers=None):
        """The recorded reply to the address's action; a refused
        connection for any other address."""
        body = self.replies.get(self.action(url))
        if body is None:
            return defer.fail(ConnectionRefusedError())
        return defer.succeed(body)


@pytest.fixture
def env(portal):
    if not hasattr(sys, "gettotalrefcount"):
        pytest.skip("needs the debug interpreter (python3.11-dbg)")
    remove_tmp_dir()
    try:
        import receiver

        rx = receiver.boot(portals=[portal.portal_text()], log_path=os.devnull,
                           hd=True, sonaro="present", ealsa=True)
        from Plugins.Extensions.Vexilo import plugin

        plugin.setUp()   # its keys bound as when it starts: no report of unbound actions per screen
        import Launcher

        # A release build's reference counting is invisible to the counter:
        # every leak would pass unseen. Built against the debug headers, the
        # stable ABI counts through the interpreter's _Py_IncRef/_Py_DecRef.
        with open(Launcher.__file__, "rb") as f:
            assert b"_Py_IncRef" in f.read(), "%s is not built against the debug headers" % Launcher.__file__
        yield Env(rx, Launcher, portal)
    finally:
        remove_tmp_dir()
