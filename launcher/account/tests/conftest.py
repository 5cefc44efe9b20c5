# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures for the account screen: the portal emulator on loopback, a
receiver whose plug-in configuration names it, and a watch on errors that
Twisted would only log."""
import pytest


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
def twisted_errors(twisted_failures):
    """Every account test fails when Twisted logged a failure."""
    return twisted_failures
