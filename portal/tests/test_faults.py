# SPDX-License-Identifier: GPL-2.0-or-later
"""Fault injection, as a client sees it over the wire."""

import json

import pytest
from twisted.internet.error import ConnectionDone
from twisted.web._newclient import ResponseNeverReceived

from portal_client import HANDSHAKE, MAC, MAIN_INFO, PROFILE

CREATE_LINK = "/portal.php?type=itv&action=create_link&cmd=ffmpeg%20http%3A%2F%2Flocalhost%2Fch%2F101"
ORDERED = "/portal.php?type=itv&action=get_ordered_list&genre=1&p=1"
URLS = {"handshake": HANDSHAKE + MAC, "get_profile": PROFILE,
        "get_main_info": MAIN_INFO + MAC, "create_link": CREATE_LINK,
        "get_ordered_list": ORDERED,
        "get_genres": "/portal.php?type=itv&action=get_genres"}


def test_close_drops_the_connection_without_a_response(portal, client):
    portal.fail("handshake", "close")
    with pytest.raises(ResponseNeverReceived) as caught:
        client.get(portal.base_url + URLS["handshake"])
    reason = caught.value.reasons[0]
    assert reason.check(ConnectionDone)
    assert reason.getErrorMessage() == "Connection was closed cleanly."


@pytest.mark.parametrize("action", ["handshake", "get_main_info", "create_link"])
def test_500_and_notjson_and_notutf8_replies(portal, client, action):
    headers = client.login(portal)
    for mode in ("500", "notjson", "notutf8"):
        portal.fail(action, mode)
    url = portal.base_url + URLS[action]

    assert client.get(url, headers).code == 500

    not_json = client.get(url, headers)
    assert not_json.code == 200
    with pytest.raises(ValueError):
        json.loads(not_json.body.decode("utf-8"))

    not_utf8 = client.get(url, headers)
    assert not_utf8.code == 200
    with pytest.raises(UnicodeDecodeError):
        not_utf8.body.decode("utf-8")

    assert client.get(url, headers).json()["js"]


@pytest.mark.parametrize("action, member", [
    ("handshake", "token"),
    ("get_main_info", "phone"),
    ("create_link", "cmd"),
    ("get_ordered_list", "data"),
])
def test_nomember_leaves_out_what_the_client_needs(portal, client, action, member):
    headers = client.login(portal)
    portal.fail(action, "nomember")
    reply = client.get(portal.base_url + URLS[action], headers).json()
    assert isinstance(reply["js"], dict) and member not in reply["js"]
    assert member in client.get(portal.base_url + URLS[action], headers).json()["js"]


def test_nomember_without_a_key_member_leaves_out_js(portal, client):
    headers = client.login(portal)
    portal.fail("get_profile", "nomember")
    assert client.get(portal.base_url + PROFILE, headers).json() == {}


def test_slow_reply_comes_late_but_whole(portal, client, loop):
    headers = client.login(portal)
    portal.fail("get_main_info", "slow", delay=1.0)
    d = client.fetch(portal.base_url + URLS["get_main_info"], headers)
    got = []
    d.addCallback(lambda reply: got.append(reply) or reply)
    loop.spin(0.3)
    assert got == []
    assert loop.wait(d, timeout=10).json()["js"]["phone"] == "2027-06-30 23:59:59"


def test_slow_reply_to_a_client_that_left_is_dropped_quietly(
        portal, client, loop, errors):
    headers = client.login(portal)
    portal.fail("get_profile", "slow", delay=0.5)
    d = client.fetch(portal.base_url + PROFILE, headers)
    d.addErrback(lambda _: None)
    loop.spin(0.1)
    d.cancel()
    loop.spin(1.0)
    assert errors == []
    assert client.get(portal.base_url + PROFILE, headers).json()["js"]


@pytest.mark.parametrize("times, spoiled", [(1, 1), (2, 2), (None, 4)])
def test_times_counts_the_spoiled_requests(portal, client, times, spoiled):
    headers = client.login(portal)
    portal.fail("get_genres", "500", times=times)
    codes = [client.get(portal.base_url + URLS["get_genres"], headers).code
             for _ in range(4)]
    assert codes == [500] * spoiled + [200] * (4 - spoiled)


def test_faults_of_other_actions_do_not_interfere(portal, client):
    portal.fail("get_main_info", "500", times=None)
    headers = client.login(portal)
    assert client.get(portal.base_url + PROFILE, headers).code == 200
    portal.clear_faults()
    assert client.get(portal.base_url + URLS["get_main_info"], headers).code == 200


@pytest.mark.parametrize("args", [
    ("get_maininfo", "500"), ("handshake", "timeout"),
    ("handshake", "500", 0), ("handshake", "slow", 1, -1.0),
])
def test_misspelt_faults_are_refused(portal, args):
    with pytest.raises(ValueError):
        portal.fail(*args)
