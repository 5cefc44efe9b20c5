# SPDX-License-Identifier: GPL-2.0-or-later
"""The emulator's accounts, genres and channels, read from a JSON data file.

File layout (see data/demo.json):

    {
      "stream":   {"rate": 48000, "channels": 2, "seconds": 5},
      "accounts": [{"mac": "00:1A:79:00:00:01",
                    "expiry": "2027-06-30 23:59:59",
                    "profile": {...}}],
      "genres":   [{"id": "1", "title": "News"}],
      "channels": [{"id": "101", "name": "...", "number": "1",
                    "genre": "1", "tone": 440}]
    }

"stream" gives the defaults of the audio streams; a channel may override
"rate", "channels" and "seconds". "expiry" may be any JSON scalar: the
portal hands it back unchanged in the "phone" member of get_main_info.
"""

import json
import math
import os
from dataclasses import dataclass, field

DEMO_FILE = os.path.join(os.path.dirname(__file__), "data", "demo.json")

RATES = (44100, 48000)
CHANNEL_COUNTS = (1, 2)


@dataclass(frozen=True)
class StreamFormat:
    rate: int = 48000
    channels: int = 2
    seconds: float = 5.0


@dataclass(frozen=True)
class Account:
    mac: str
    expiry: object
    profile: dict = field(default_factory=dict)


@dataclass(frozen=True)
class Genre:
    id: str
    title: str


@dataclass(frozen=True)
class Channel:
    id: str
    name: str
    number: str
    genre: str
    tone: int
    stream: StreamFormat


class Catalog:
    """Accounts by MAC (looked up without regard to letter case), genres and
    channels in file order."""

    def __init__(self, accounts, genres, channels, stream):
        self.accounts = {a.mac.upper(): a for a in accounts}
        self.genres = list(genres)
        self.channels = list(channels)
        self.stream = stream

    def account(self, mac):
        return self.accounts.get(mac.upper()) if mac else None

    def channel(self, channel_id):
        for ch in self.channels:
            if ch.id == channel_id:
                return ch
        return None

    def channels_of(self, genre_id):
        """Channels of a genre; "*" stands for every genre."""
        if genre_id == "*":
            return list(self.channels)
        return [ch for ch in self.channels if ch.genre == genre_id]

    @property
    def first_mac(self):
        return next(iter(self.accounts.values())).mac


def read(path=None, seconds=None):
    """The parsed data file (the demo file when `path` is None), with the
    streams' default length replaced when `seconds` is given."""
    path = DEMO_FILE if path is None else path
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        raise ValueError(f"{os.fspath(path)}: cannot read the data file: {e}") from e
    if seconds is not None and isinstance(doc, dict):
        doc.setdefault("stream", {})["seconds"] = seconds
    return doc


def load(source=None):
    """A catalog from a data file path, a parsed dictionary, or (None) the
    demo file. Raises ValueError with a plain message for bad data."""
    where = "data"
    if not isinstance(source, dict):
        where = os.fspath(DEMO_FILE if source is None else source)
        source = read(source)
    try:
        return _build(source)
    except (KeyError, TypeError, ValueError) as e:
        raise ValueError(f"{where}: {_describe(e)}") from e


def _describe(e):
    return f"missing member {e}" if isinstance(e, KeyError) else str(e)


def _build(doc):
    if not isinstance(doc, dict):
        raise ValueError("the data must be a JSON object")
    default = _stream_format(doc.get("stream", {}), StreamFormat())
    accounts = [Account(_text(a["mac"], "mac"), a.get("expiry"),
                        dict(a.get("profile", {})))
                for a in doc["accounts"]]
    if not accounts:
        raise ValueError("no accounts")
    genres = [Genre(_text(g["id"], "genre id"), _text(g["title"], "title"))
              for g in doc.get("genres", [])]
    channels = [_channel(c, default) for c in doc.get("channels", [])]
    known = {g.id for g in genres}
    for ch in channels:
        if ch.genre not in known:
            raise ValueError(f"channel {ch.id} names unknown genre {ch.genre}")
    return Catalog(accounts, genres, channels, default)


def _channel(c, default):
    fmt = _stream_format(c, default)
    tone = c["tone"]
    if isinstance(tone, bool) or not isinstance(tone, int) \
            or not 0 < tone < fmt.rate // 2:
        raise ValueError(f"channel {c.get('id')}: tone must be a whole "
                         f"number of Hz below {fmt.rate // 2}")
    return Channel(id=_text(c["id"], "channel id"),
                   name=_text(c["name"], "name"),
                   number=_text(c.get("number", c["id"]), "number"),
                   genre=_text(c["genre"], "genre"),
                   tone=tone, stream=fmt)


def _stream_format(d, default):
    rate = d.get("rate", default.rate)
    channels = d.get("channels", default.channels)
    seconds = d.get("seconds", default.seconds)
    if rate not in RATES:
        raise ValueError(f"rate must be one of {RATES}")
    if channels not in CHANNEL_COUNTS:
        raise ValueError(f"channels must be one of {CHANNEL_COUNTS}")
    if isinstance(seconds, bool) or not isinstance(seconds, (int, float)) \
            or not math.isfinite(seconds) or seconds <= 0:
        raise ValueError("seconds must be a positive number")
    return StreamFormat(rate, channels, float(seconds))


def _text(value, what):
    if isinstance(value, bool) or not isinstance(value, (str, int)):
        raise ValueError(f"{what} must be text")
    return str(value)
