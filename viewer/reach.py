# SPDX-License-Identifier: GPL-2.0-or-later
"""Whether a portal answers at all, checked before the receiver starts,
so that a wrong address is said in one line and not first met as a
screen's failure text."""
import socket
import urllib.parse

WAIT = 3.0   # seconds a portal gets to accept the connection


def problem(url, wait=WAIT):
    """None when the portal at `url` accepts a connection; else one line
    saying why not, e.g. "http://127.0.0.1:1 does not answer: connection
    refused"."""
    parts = urllib.parse.urlsplit(url)
    base = "%s://%s" % (parts.scheme, parts.netloc)
    port = parts.port or (443 if parts.scheme == "https" else 80)
    try:
        with socket.create_connection((parts.hostname, port), timeout=wait):
            return None
    except socket.gaierror as e:
        why = "its host name %s is not known (%s)" % (parts.hostname, e.strerror or e)
    except socket.timeout:
        why = "no connection within %g seconds" % wait
    except OSError as e:
        why = (e.strerror or str(e)).lower()
    return "%s does not answer: %s" % (base, why)
