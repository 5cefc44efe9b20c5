# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures for the extension's tests.

Each test runs in a child process of its own (pytest --forked), boots the
simulated receiver it asks for with @pytest.mark.host(...) and imports the
extension into it.
"""
import pytest


@pytest.fixture
def rx(request):
    """The booted simulated receiver (variant from the `host` marker)."""
    import receiver

    marker = request.node.get_closest_marker("host")
    return receiver.boot(**(marker.kwargs if marker else {}))


@pytest.fixture
def launcher(rx):
    """The extension module, imported into the booted receiver."""
    import Launcher

    return Launcher
