# SPDX-License-Identifier: GPL-2.0-or-later
"""What the portal records of each request, as text, for tests to inspect."""

from typing import NamedTuple


class Record(NamedTuple):
    path: str      # without the query
    args: dict     # query name -> value (the first one when repeated)
    headers: dict  # lower-case name -> value (repeats joined with ", ")

    @property
    def action(self):
        return self.args.get("action")

    @property
    def agents(self):
        """(User-Agent, X-User-Agent) as received, None where absent: the
        box's browser and its model, as a portal tells boxes apart."""
        return self.headers.get("user-agent"), self.headers.get("x-user-agent")


def text_args(request):
    return {_text(k): _text(v[0]) for k, v in request.args.items() if v}


def text_headers(request):
    return {_text(name).lower(): ", ".join(_text(v) for v in values)
            for name, values in request.requestHeaders.getAllRawHeaders()}


def header(request, name):
    """One request header as text, or None when it is absent."""
    value = request.getHeader(name)
    return None if value is None else _text(value)


def record(request):
    return Record(_text(request.path), text_args(request),
                  text_headers(request))


def _text(b):
    return b.decode("utf-8", "replace") if isinstance(b, bytes) else str(b)
