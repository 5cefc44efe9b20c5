# SPDX-License-Identifier: GPL-2.0-or-later
"""A list that passes a method call on to every element."""


class CList(list):
    def __getattr__(self, name):
        return lambda *args, **kwargs: [getattr(x, name)(*args, **kwargs) for x in self]
