# SPDX-License-Identifier: GPL-2.0-or-later
"""Tokens handed out by the handshake and the check of later requests.

A request is authorised when it carries "Authorization: Bearer <token>"
with a token this portal issued and a Cookie whose "mac" names a known
account. The MAC in the cookie may be percent-encoded, as some boxes send it.
"""

import secrets
from urllib.parse import unquote


class Sessions:
    def __init__(self, catalog):
        self._catalog = catalog
        self.tokens = []         # issued, oldest first
        self._valid = set()

    def issue(self):
        token = secrets.token_hex(16).upper()
        while token in self._valid:
            token = secrets.token_hex(16).upper()
        self.tokens.append(token)
        self._valid.add(token)
        return token

    def account(self, authorization, cookie):
        """The account the headers (text, or None when absent) log in to,
        or None when they do not."""
        token = _bearer(authorization)
        if token is None or token not in self._valid:
            return None
        return self._catalog.account(cookie_value(cookie, "mac"))


def _bearer(authorization):
    if not authorization:
        return None
    scheme, _, token = authorization.strip().partition(" ")
    token = token.strip()
    return token if scheme == "Bearer" and token else None


def cookie_value(cookie, name):
    for part in (cookie or "").split(";"):
        key, sep, value = part.partition("=")
        if sep and key.strip() == name:
            return unquote(value.strip())
    return None
