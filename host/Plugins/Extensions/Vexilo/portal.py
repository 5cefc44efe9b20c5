# SPDX-License-Identifier: GPL-2.0-or-later
"""The plug-in's client for the portal's set-top-box API (portal.php).

Requests are GETs on <base>/portal.php?type=...&action=...&JsHttpRequest=1-xml
with the box's headers, the MAC cookie and, once the handshake gave one,
the bearer token. Replies are JSON objects whose payload is member "js"."""
import json
from urllib.parse import urlencode

from twisted.web import client

BOX_HEADERS = {
    b"User-Agent": b"Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) "
                   b"MAG200 stbapp ver: 2 rev: 250 Safari/533.3",
    b"X-User-Agent": b"Model: MAG250; Link: WiFi",
    b"Accept": b"*/*",
}


def splitPortal(text):
    """(base address, MAC) of a configured portal text such as
    "http://host:port/c/mac=00:1A:79:00:00:01": the base is what comes
    before the last "/c", the MAC what follows the last "mac="."""
    host = text[:text.rfind("/c")] if "/c" in text else text
    mac = text[text.rfind("mac=") + 4:] if "mac=" in text else text
    return host, mac


def _js(body):
    return json.loads(body.decode("utf-8"))["js"]


class PortalClient:
    def __init__(self, text):
        self.host, self.mac = splitPortal(text)
        self.token = None

    def headers(self):
        headers = dict(BOX_HEADERS)
        headers[b"Cookie"] = ("mac=%s; stb_lang=en; timezone=Europe/London" % self.mac).encode("utf-8")
        if self.token is not None:
            headers[b"Authorization"] = ("Bearer %s" % self.token).encode("utf-8")
        return headers

    def call(self, **params):
        """Fires with the reply body (bytes)."""
        query = urlencode(list(params.items()) + [("JsHttpRequest", "1-xml")])
        url = "%s/portal.php?%s" % (self.host, query)
        return client.getPage(url.encode("utf-8"), headers=self.headers())

    def handshake(self):
        """Fires with the new token, which later requests carry."""
        def keep(body):
            self.token = _js(body)["token"]
            return self.token
        return self.call(type="stb", action="handshake", token="").addCallback(keep)

    def genres(self):
        """Fires with a list of (title, genre id)."""
        def parse(body):
            return [(str(g["title"]), str(g["id"])) for g in _js(body)]
        return self.call(type="itv", action="get_genres").addCallback(parse)

    def channels(self, genre):
        """Fires with a list of (name, cmd) of the genre's first page."""
        def parse(body):
            return [(str(c["name"]), str(c["cmd"])) for c in _js(body)["data"]]
        return self.call(type="itv", action="get_ordered_list", genre=genre, p=1).addCallback(parse)

    def link(self, cmd):
        """Fires with the raw reply that carries the channel's stream command."""
        return self.call(type="itv", action="create_link", cmd=cmd)
