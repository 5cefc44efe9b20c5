# SPDX-License-Identifier: GPL-2.0-or-later
"""The channels' audio streams: real WAV files of the asked length and tone."""

import array
import io
import wave

import pytest
from twisted.internet import protocol
from twisted.internet.defer import Deferred


def upward_crossings(frames, channels):
    samples = array.array("h")
    samples.frombytes(frames)
    first = samples[::channels]
    return sum(1 for a, b in zip(first, first[1:]) if a < 0 <= b)


@pytest.mark.parametrize("channel, query, tone, rate, channels, seconds", [
    ("101", "", 440, 48000, 2, 5.0),
    ("103", "?seconds=1.5", 330, 44100, 1, 1.5),
    ("203", "?seconds=2", 110, 44100, 2, 2.0),
    ("302", "?seconds=0.25", 880, 48000, 1, 0.25),
])
def test_stream_is_a_wav_of_the_channel_tone(
        portal, client, channel, query, tone, rate, channels, seconds):
    reply = client.get(f"{portal.base_url}/stream/{channel}.wav{query}")
    assert reply.code == 200
    assert reply.headers["content-type"] == "audio/wav"
    assert reply.length == len(reply.body)
    with wave.open(io.BytesIO(reply.body)) as w:
        assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == \
            (channels, 2, rate)
        assert w.getnframes() == round(seconds * rate)
        frames = w.readframes(w.getnframes())
    assert len(frames) == round(seconds * rate) * channels * 2
    assert upward_crossings(frames, channels) / seconds == \
        pytest.approx(tone, rel=0.02)


@pytest.mark.parametrize("path, code", [
    ("/stream/101.wav?seconds=0", 400),
    ("/stream/101.wav?seconds=-3", 400),
    ("/stream/101.wav?seconds=ten", 400),
    ("/stream/101.wav?seconds=nan", 400),
    ("/stream/101.wav?seconds=inf", 400),
    ("/stream/101.wav?seconds=100000", 400),   # beyond what a WAV can say
    ("/stream/999.wav", 404),
    ("/stream/101.mp3", 404),
    ("/stream/101", 404),
    ("/stream/101.wav/x", 404),
])
def test_bad_stream_requests(portal, client, path, code):
    assert client.get(portal.base_url + path).code == code


class _Taker(protocol.Protocol):
    """Takes `wanted` bytes of a body, then hangs up."""

    def __init__(self, response, wanted):
        self.response, self.wanted, self.got = response, wanted, 0
        self.done = Deferred()

    def dataReceived(self, data):
        self.got += len(data)
        if self.got >= self.wanted and not self.done.called:
            self.transport.stopProducing()
            self.done.callback(self.got)

    def connectionLost(self, reason):
        if not self.done.called:
            self.done.callback(self.got)


def take(loop, client, url, wanted, timeout=20):
    response = loop.wait(client.request(url))
    taker = _Taker(response, wanted)
    response.deliverBody(taker)
    return response, loop.wait(taker.done, timeout)


def test_long_stream_flows_at_once_and_ends_quietly_when_the_player_hangs_up(
        portal, client, loop, errors):
    # six hours of stereo: 4 GB if it were made before sending
    response, got = take(loop, client,
                         portal.base_url + "/stream/101.wav?seconds=21600",
                         wanted=2_000_000)
    assert response.length == 44 + 21600 * 48000 * 4
    assert got >= 2_000_000
    loop.spin(0.5)
    assert errors == []
    assert client.get(portal.base_url + "/stream/101.wav?seconds=0.1").code == 200


def test_stop_ends_a_stream_being_played(portal, client, loop):
    response = loop.wait(client.request(
        portal.base_url + "/stream/101.wav?seconds=21600"))
    taker = _Taker(response, wanted=1 << 62)
    response.deliverBody(taker)
    loop.spin(0.2)
    loop.wait(portal.stop())
    got = loop.wait(taker.done, timeout=10)
    assert 0 < got < 44 + 21600 * 48000 * 4
