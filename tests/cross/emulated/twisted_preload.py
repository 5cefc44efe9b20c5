# SPDX-License-Identifier: GPL-2.0-or-later
"""pytest plug-in for the suites that run in the emulated interpreter with
--forked: imports the Twisted modules that every test's receiver needs once,
in the parent, so each forked test inherits them instead of spending seconds
of emulation on importing them again. Only modules without side effects:
the reactor itself is still installed by each test."""
import twisted.internet.epollreactor  # noqa: F401
import twisted.internet.process  # noqa: F401
import twisted.internet.tcp  # noqa: F401
import twisted.web.client  # noqa: F401
