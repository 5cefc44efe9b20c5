# SPDX-License-Identifier: GPL-2.0-or-later
"""Live TV: genres, channel pages and stream links."""

from urllib.parse import quote

import pytest

from portal.catalog import read

ITV = "/portal.php?type=itv&action="
HOSTILE = 'http://x/"; touch /tmp/pwned; $(reboot) `id` a b.wav'


def api(client, portal, query, headers):
    return client.get(portal.base_url + ITV + query, headers).json()["js"]


def link(client, portal, headers, channel_cmd):
    return api(client, portal, "create_link&cmd=" + quote(channel_cmd, safe=""),
               headers)


def test_genres_are_the_data_file_genres(portal, client):
    genres = api(client, portal, "get_genres", client.login(portal))
    assert genres == [{"id": "1", "title": "News"}, {"id": "2", "title": "Music"},
                      {"id": "3", "title": "Sports"}]


@pytest.fixture
def crowded(make_portal):
    """A portal whose genre "1" holds 20 channels."""
    data = read()
    data["channels"] = [{"id": str(500 + n), "name": f"Ch {n}", "number": str(n),
                         "genre": "1", "tone": 200 + n} for n in range(20)]
    return make_portal(data)


@pytest.mark.parametrize("query, total, ids", [
    ("genre=1&p=1", 20, list(range(500, 514))),
    ("genre=1&p=2", 20, list(range(514, 520))),
    ("genre=1&p=3", 20, []),
    ("genre=1", 20, list(range(500, 514))),
    ("genre=1&p=0", 20, list(range(500, 514))),
    ("genre=2&p=1", 0, []),
    ("genre=99&p=1", 0, []),
    ("genre=*&p=2", 20, list(range(514, 520))),
])
def test_channel_pages(crowded, client, query, total, ids):
    page = api(client, crowded, "get_ordered_list&" + query, client.login(crowded))
    assert page["total_items"] == total
    assert page["max_page_items"] == 14
    assert [int(ch["id"]) for ch in page["data"]] == ids


def test_a_listed_channel_links_to_its_own_stream(portal, client):
    headers = client.login(portal)
    page = api(client, portal, "get_ordered_list&genre=2&p=1", headers)
    assert [ch["name"] for ch in page["data"]] == \
        ["Classic Hits", "Jazz Lounge", "Low Hum FM"]
    channel = page["data"][1]
    assert channel["cmd"] == "ffmpeg http://localhost/ch/202"

    reply = link(client, portal, headers, channel["cmd"])
    assert reply["cmd"] == f"ffmpeg {portal.base_url}/stream/202.wav"
    stream = client.get(reply["cmd"].split(" ", 1)[1])
    assert stream.code == 200 and stream.body.startswith(b"RIFF")


def test_unknown_channel_gets_nothing_to_play(portal, client):
    reply = link(client, portal, client.login(portal), "ffmpeg http://localhost/ch/999")
    assert reply["cmd"] == "" and reply["error"] == "nothing_to_play"


@pytest.mark.parametrize("text", ["rtmp://127.0.0.1/live/101", HOSTILE,
                                  "ffmpeg http://127.0.0.1:1/a.wav ffmpeg x"])
def test_set_link_is_answered_verbatim_until_reset(portal, client, text):
    headers = client.login(portal)
    portal.set_link(text)
    assert link(client, portal, headers, "ffmpeg http://localhost/ch/101")["cmd"] == text
    portal.set_link(None)
    assert link(client, portal, headers, "ffmpeg http://localhost/ch/101")["cmd"] == \
        f"ffmpeg {portal.base_url}/stream/101.wav"
