# SPDX-License-Identifier: GPL-2.0-or-later
"""Stand-ins for receiver parts that fail: the tests check that their error
reaches the caller of the screen's method unchanged."""


class HostFailure(Exception):
    pass


def failing(*args, **kwargs):
    raise HostFailure("from the receiver")


class BrokenScreen:
    __init__ = failing


class BrokenText:
    """A value that cannot be written as text."""
    __format__ = __str__ = failing
