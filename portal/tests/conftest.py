# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures of the portal's tests: the pumped reactor, a client and portals
listening on ephemeral ports of 127.0.0.1."""

import os
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
if ROOT not in sys.path:
    sys.path.insert(0, ROOT)

from portal_client import Client, Loop  # noqa: E402


def pytest_collection_modifyitems(items):
    for item in items:
        if item.get_closest_marker("timeout") is None:
            item.add_marker(pytest.mark.timeout(60))


@pytest.fixture
def loop():
    return Loop()


@pytest.fixture
def client(loop):
    return Client(loop)


@pytest.fixture
def errors():
    """Errors that Twisted logs (a failing callback, a write after close)."""
    from twisted.logger import globalLogPublisher
    seen = []

    def observe(event):
        if event.get("isError") or event.get("log_failure"):
            seen.append(event)
    globalLogPublisher.addObserver(observe)
    yield seen
    globalLogPublisher.removeObserver(observe)


@pytest.fixture
def make_portal(loop):
    """Starts portals (demo data, or the data given); all are stopped
    afterwards."""
    from portal import Portal
    started = []

    def make(data=None):
        p = Portal(data)
        p.listen(reactor=loop.reactor)
        started.append(p)
        return p
    yield make
    for p in started:
        loop.wait(p.stop())


@pytest.fixture
def portal(make_portal):
    return make_portal()
