"""Fixtures for the account screen: the portal emulator on loopback, a
receiver whose plug-in configuration names it, and a watch on errors that
Twisted would only log."""
import gc

import pytest

@pytest.fixture
def portal():
    """The emulator, listening on an ephemeral port of 127.0.0.1."""
    from portal import Portal

    p = Portal()
    p.listen(0)
    return p


@pytest.fixture
def boot(tmp_path):
    """boot(portal_texts, selected=0, hd=True) -> (receiver, Launcher)."""

    def start(portals, selected=0, hd=True):
        import receiver

        rx = receiver.boot(hd=hd, portals=list(portals), selected=selected,
                           log_path=str(tmp_path / "plugin.log"))
        import Launcher

        return rx, Launcher

    return start


@pytest.fixture(autouse=True)
def twisted_errors():
    """Fails the test when Twisted logged a failure, such as an error left
    unhandled at the end of a Deferred."""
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
