# SPDX-License-Identifier: GPL-2.0-or-later
"""The MAG portal API (load.php / portal.php): the actions the plug-in uses.

Each action answers {"js": ...}. Every action but the handshake needs an
authorised request (see session.py); an unauthorised one gets HTTP 200 with
the plain text "Authorization failed.", as these portals answer.
"""

import json
import re
from urllib.parse import quote

from twisted.web.resource import Resource
from twisted.web.server import NOT_DONE_YET

from portal.requestlog import header, text_args

AUTH_FAILED = b"Authorization failed."
NOT_JSON = b"<html><body><h1>Portal maintenance</h1></body></html>"
PAGE_ITEMS = 14

# The member of "js" that a client cannot do without; for the other actions
# it is "js" itself. The "nomember" fault leaves it out and the "notutf8"
# fault spoils its value.
KEY_MEMBER = {"handshake": "token", "get_main_info": "phone",
              "create_link": "cmd", "get_ordered_list": "data"}

JSON_TYPE = b"application/json; charset=UTF-8"
TEXT_TYPE = b"text/html; charset=UTF-8"


def handshake(portal, account, args):
    return {"token": portal.sessions.issue()}


def get_profile(portal, account, args):
    return dict(account.profile)


def get_main_info(portal, account, args):
    return {"mac": account.mac, "phone": account.expiry}


def get_genres(portal, account, args):
    return [{"id": g.id, "title": g.title} for g in portal.catalog.genres]


def get_ordered_list(portal, account, args):
    channels = portal.catalog.channels_of(args.get("genre", "*"))
    page = _page(args.get("p"))
    shown = channels[(page - 1) * PAGE_ITEMS:page * PAGE_ITEMS]
    return {"total_items": len(channels), "max_page_items": PAGE_ITEMS,
            "selected_item": 0, "cur_page": page,
            "data": [{"id": ch.id, "name": ch.name, "number": ch.number,
                      "tv_genre_id": ch.genre,
                      "cmd": f"ffmpeg http://localhost/ch/{ch.id}"}
                     for ch in shown]}


def create_link(portal, account, args):
    found = re.search(r"/ch/([^/\s?#]+)", args.get("cmd", ""))
    channel = portal.catalog.channel(found.group(1)) if found else None
    link_id = channel.id if channel else None
    if portal.link is not None:
        return {"id": link_id, "cmd": portal.link}
    if channel is None:
        return {"id": None, "cmd": "", "error": "nothing_to_play"}
    url = f"{portal.base_url}/stream/{quote(channel.id, safe='')}.wav"
    return {"id": link_id, "cmd": "ffmpeg " + url}


HANDLERS = {
    ("stb", "handshake"): handshake,
    ("stb", "get_profile"): get_profile,
    ("account_info", "get_main_info"): get_main_info,
    ("itv", "get_genres"): get_genres,
    ("itv", "get_ordered_list"): get_ordered_list,
    ("itv", "create_link"): create_link,
}


def _page(text):
    try:
        return max(int(text), 1)
    except (TypeError, ValueError):
        return 1


class PortalApi(Resource):
    isLeaf = True

    def __init__(self, portal):
        super().__init__()
        self._portal = portal

    def render_GET(self, request):
        args = text_args(request)
        action = args.get("action", "")
        handler = HANDLERS.get((args.get("type"), action))
        if handler is None:
            request.setResponseCode(404)
            request.setHeader(b"content-type", TEXT_TYPE)
            return b"Unknown action."
        fault = self._portal.faults.take(action)
        mode = fault.mode if fault else None
        if mode == "close":
            request.loseConnection()
            return NOT_DONE_YET
        if mode == "500":
            request.setResponseCode(500)
            request.setHeader(b"content-type", TEXT_TYPE)
            return b"<html><body><h1>Internal Server Error</h1></body></html>"
        if mode == "notjson":
            request.setHeader(b"content-type", TEXT_TYPE)
            return NOT_JSON
        if mode == "notutf8":
            request.setHeader(b"content-type", JSON_TYPE)
            return _not_utf8(action)
        body = self._reply(request, action, handler, args,
                           strip=mode == "nomember")
        if mode == "slow":
            self._send_later(request, body, fault.delay)
            return NOT_DONE_YET
        return body

    def _reply(self, request, action, handler, args, strip):
        account = None
        if action != "handshake":
            account = self._portal.sessions.account(
                header(request, b"authorization"), header(request, b"cookie"))
            if account is None:
                request.setHeader(b"content-type", TEXT_TYPE)
                return AUTH_FAILED
        reply = {"js": handler(self._portal, account, args)}
        if strip:
            member = KEY_MEMBER.get(action)
            if member:
                reply["js"].pop(member, None)
            else:
                del reply["js"]
        request.setHeader(b"content-type", JSON_TYPE)
        return json.dumps(reply).encode("utf-8")

    def _send_later(self, request, body, delay):
        def send():
            request.write(body)
            request.finish()

        call = self._portal.reactor.callLater(delay, send)
        request.notifyFinish().addErrback(
            lambda _: call.cancel() if call.active() else None)


def _not_utf8(action):
    member = KEY_MEMBER.get(action)
    if member:
        return b'{"js":{"' + member.encode() + b'":"\xff\xfe"}}'
    return b'{"js":"\xff\xfe"}'
