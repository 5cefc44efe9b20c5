# SPDX-License-Identifier: GPL-2.0-or-later
"""Handshake, profile and account requests, and who may make them."""

import copy
import json

import pytest

from portal_client import COOKIE, HANDSHAKE, MAC, MAIN_INFO, PROFILE
from portal.catalog import read


@pytest.mark.parametrize("script", ["/portal.php", "/stalker_portal/server/load.php"])
def test_the_three_requests_log_in_and_give_the_expiry(portal, client, script):
    base = portal.base_url
    token = client.get(base + HANDSHAKE.replace("/portal.php", script) + MAC,
                       {"Cookie": COOKIE}).json()["js"]["token"]
    auth = {"Authorization": f"Bearer {token}", "Cookie": COOKIE}

    profile = client.get(base + PROFILE.replace("/portal.php", script), auth)
    info = client.get(base + MAIN_INFO.replace("/portal.php", script) + MAC, auth)

    assert profile.code == 200
    assert profile.json()["js"]["stb_type"] == "MAG250"
    assert info.json() == {"js": {"mac": MAC, "phone": "2027-06-30 23:59:59"}}
    assert [r.action for r in portal.requests] == \
        ["handshake", "get_profile", "get_main_info"]
    assert [r.headers.get("authorization") for r in portal.requests] == \
        [None, f"Bearer {token}", f"Bearer {token}"]
    assert portal.requests[2].args["mac"] == MAC
    assert portal.requests[2].path == script


def test_every_handshake_gets_a_new_token_valid_only_at_its_portal(
        make_portal, client):
    first, second = make_portal(), make_portal()
    tokens = [client.get(p.base_url + HANDSHAKE + MAC).json()["js"]["token"]
              for p in (first, first, second)]
    assert len(set(tokens)) == 3
    assert first.tokens == tokens[:2] and second.tokens == tokens[2:]

    foreign = {"Authorization": f"Bearer {tokens[0]}", "Cookie": COOKIE}
    assert client.get(second.base_url + PROFILE, foreign).body == \
        b"Authorization failed."
    assert client.get(first.base_url + PROFILE, foreign).code == 200


def test_portal_text_splits_into_base_address_and_mac(portal):
    text = portal.portal_text(MAC)
    assert text[:text.rindex("/c")] == portal.base_url
    assert text[text.rindex("mac=") + 4:] == MAC


@pytest.mark.parametrize("url", [PROFILE, MAIN_INFO + MAC,
                                 "/portal.php?type=itv&action=get_genres"])
@pytest.mark.parametrize("authorization, cookie", [
    (None, COOKIE),
    ("Bearer", COOKIE),
    ("Bearer 0123456789ABCDEF0123456789ABCDEF", COOKIE),
    ("Basic {token}", COOKIE),
    ("Bearer {token}", None),
    ("Bearer {token}", "stb_lang=en;"),
    ("Bearer {token}", "mac=00:1A:79:00:00:99; stb_lang=en;"),
], ids=["no-auth", "no-token", "foreign-token", "not-bearer",
        "no-cookie", "no-mac", "unknown-mac"])
def test_unauthorised_requests_are_refused_as_portals_do(
        portal, client, url, authorization, cookie):
    token = client.login(portal)["Authorization"].split()[1]
    headers = {}
    if authorization:
        headers["Authorization"] = authorization.format(token=token)
    if cookie:
        headers["Cookie"] = cookie
    reply = client.get(portal.base_url + url, headers)
    assert (reply.code, reply.body) == (200, b"Authorization failed.")


@pytest.mark.parametrize("cookie", [
    "mac=00%3A1A%3A79%3A00%3A00%3A02; stb_lang=en; timezone=Europe%2FBerlin;",
    "stb_lang=en; mac=00:1a:79:00:00:02",
])
def test_cookie_mac_as_boxes_send_it(portal, client, cookie):
    headers = client.login(portal, "00:1A:79:00:00:02")
    headers["Cookie"] = cookie
    reply = client.get(portal.base_url + MAIN_INFO + "00:1A:79:00:00:02",
                       headers)
    assert reply.json()["js"]["phone"] == "2026-12-31 23:59:59"


@pytest.mark.parametrize("expiry", [None, 1830297599, "unlimited"])
def test_expiry_is_passed_on_as_the_data_file_holds_it(
        make_portal, client, expiry):
    data = copy.deepcopy(read())
    data["accounts"][0]["expiry"] = expiry
    portal = make_portal(data)
    reply = client.get(portal.base_url + MAIN_INFO + MAC, client.login(portal))
    assert json.loads(reply.body)["js"]["phone"] == expiry


BROWSER = "Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) MAG200 stbapp"
MODEL = "Model: MAG250; Link: WiFi"


@pytest.mark.parametrize("user_agent, x_user_agent, seen", [
    pytest.param(BROWSER, MODEL, f"User-Agent: {BROWSER}; X-User-Agent: {MODEL}", id="a-box"),
    # a receiver's getPage sends its own agent instead of the box's browser
    pytest.param("Twisted PageGetter", MODEL, f"User-Agent: Twisted PageGetter; X-User-Agent: {MODEL}",
                 id="a-receiver"),
    pytest.param("curl/8.0", None, "User-Agent: curl/8.0; X-User-Agent: (none)", id="no-model"),
])
def test_any_agent_logs_in_and_is_recorded(portal, client, user_agent, x_user_agent, seen):
    agents = {"User-Agent": user_agent, **({"X-User-Agent": x_user_agent} if x_user_agent else {})}
    assert portal.agents_seen() == ""
    token = client.get(portal.base_url + HANDSHAKE + MAC, agents).json()["js"]["token"]
    profile = client.get(portal.base_url + PROFILE, {**agents, "Authorization": f"Bearer {token}", "Cookie": COOKIE})

    assert profile.json()["js"]["stb_type"] == "MAG250"
    assert [r.agents for r in portal.requests] == [(user_agent, x_user_agent)] * 2
    assert portal.agents_seen() == seen
