# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures shared by the test suites."""
import gc

import pytest


@pytest.fixture
def portal():
    """The portal emulator, listening on an ephemeral port of 127.0.0.1."""
    from portal import Portal

    p = Portal()
    p.listen(0)
    return p


@pytest.fixture
def twisted_failures():
    """The failures Twisted logs during the test (such as an error left
    unhandled at the end of a Deferred); the test fails if there are any."""
    from twisted.logger import globalLogPublisher

    failures = []

    def observe(event):
        if "log_failure" in event:
            failures.append(event["log_failure"])

    globalLogPublisher.addObserver(observe)
    yield failures
    gc.collect()
    globalLogPublisher.removeObserver(observe)
    assert not failures, [f.getTraceback() for f in failures]
