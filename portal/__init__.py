# SPDX-License-Identifier: GPL-2.0-or-later
"""An emulated IPTV middleware portal (MAG API) for tests and demos."""

from portal.server import Portal

__all__ = ["Portal"]
