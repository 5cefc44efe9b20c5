# SPDX-License-Identifier: GPL-2.0-or-later
"""Plain words for the plug-in's technical log lines, where the cause is
known: the portal refused the connection, its name is not known, it
closed the connection or answered with an HTTP error, or its reply was
not JSON (as after a MAC it does not accept)."""
import re
import urllib.parse

REPLY_SHOWN = 60   # characters of a reply quoted

# a JSON parser's message ends with where it stopped
NOT_JSON = re.compile(r"line \d+ column \d+ \(char \d+\)\s*$")
HTTP_STATUS = re.compile(r"(?:^|: )([1-5]\d\d [A-Za-z][\w -]*)\s*$")
REFUSALS = ("Authorization failed.",)   # what portals answer a MAC or token they refuse


class Explainer:
    """`portal_text` is the portal the plug-in is configured with;
    `pending` keeps the last reply (viewer.pending)."""

    def __init__(self, portal_text, pending):
        from Plugins.Extensions.Vexilo.portal import splitPortal

        base, self.mac = splitPortal(portal_text)
        parts = urllib.parse.urlsplit(base)
        self.base = "%s://%s" % (parts.scheme, parts.netloc)
        self.host = parts.hostname or parts.netloc
        self.pending = pending

    def __call__(self, line):
        """The plain line for a log line, or None where the cause is not known."""
        if "Connection was refused" in line:
            return "%s does not answer: connection refused (nothing listens on that port)." % self.base
        if "DNS lookup failed" in line:
            return "The portal's host name %s is not known." % self.host
        if "Connection was closed cleanly" in line:
            return "%s closed the connection without answering." % self.base
        if "timed out" in line or "User timeout" in line:
            return "%s does not answer: no reply in time." % self.base
        if "can't decode" in line:
            return "The portal's reply is not UTF-8 text."
        if NOT_JSON.search(line):
            return self._not_json()
        status = HTTP_STATUS.search(line)
        if status:
            return "The portal answered with the HTTP error %s." % status.group(1).strip()
        return None

    def _not_json(self):
        reply = self.pending.last_reply
        if reply is None:
            return "The portal's reply is not JSON."
        text = reply.decode("utf-8", "replace").strip()
        shown = " ".join(text.split())
        if len(shown) > REPLY_SHOWN:
            shown = shown[:REPLY_SHOWN] + "..."
        said = "The portal answered %s instead of JSON" % ('"%s"' % shown if shown else "nothing")
        if text in REFUSALS:
            said += ": it refuses this box's MAC %s (or its token)" % self.mac
        return said + "."
