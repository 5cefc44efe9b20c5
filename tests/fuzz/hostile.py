# SPDX-License-Identifier: GPL-2.0-or-later
"""Hostile values: portal replies, stream addresses, objects that fail.

Every generator takes a random.Random and returns (value, description);
the description names the kind and size, enough to tell cases apart in a
report (the seed and call number reproduce the value itself)."""
import json

MARKER = "/tmp/vexilo-fuzz-injected"
HUGE = 10 * 1024 * 1024


class Hostile(Exception):
    """Raised by the objects below; never a ValueError, so that it cannot
    pass for one the plug-in should have caught."""


class Raiser:
    """Every attribute, call, item, truth test and text form raises."""

    def __getattr__(self, name):
        raise Hostile("no attribute %s" % name)

    def __call__(self, *args, **kwargs):
        raise Hostile("called")

    def __getitem__(self, key):
        raise Hostile("item %r" % (key,))

    def __contains__(self, key):
        raise Hostile("contains %r" % (key,))

    def __bool__(self):
        raise Hostile("truth")

    def __str__(self):
        raise Hostile("str")

    __repr__ = __str__


class OddText(str):
    """A text whose methods answer with the wrong types."""

    def startswith(self, *args):
        return Raiser()

    def encode(self, *args):
        return 5

    def replace(self, *args):
        return None

    def decode(self, *args):
        return self


class DecodesTo:
    """A reply whose decode() gives `value` (any object)."""

    def __init__(self, value):
        self.value = value

    def decode(self, *args):
        return self.value

    def __repr__(self):
        return "DecodesTo(%s)" % type(self.value).__name__


def raising(*args, **kwargs):
    raise Hostile("raising function")


def plain_values(rng):
    """Values of every shape, for arguments and replaced names."""
    choices = [
        None, True, False, 0, -1, 2 ** 40, -(2 ** 70), 1.5, float("nan"), "", "text", "\ud800", "a\0b",
        b"bytes", bytearray(b"ba"), [], {}, (), object(), Raiser(), OddText("http://odd"), raising,
        "x" * 200000, [1, 2, 3], {"js": {}}, DecodesTo(5), int, type,
    ]
    value = rng.choice(choices)
    return value, "%s" % type(value).__name__


def _json_value(rng, depth=0):
    kind = rng.randrange(9 if depth < 3 else 6)
    if kind == 0:
        return None
    if kind == 1:
        return rng.choice([True, False])
    if kind == 2:
        return rng.choice([0, -1, 2 ** 31, 2 ** 63, -(2 ** 80), 10 ** 30])
    if kind == 3:
        return rng.choice([0.5, -1e308, 1e-300])
    if kind in (4, 5):
        return _text(rng)
    if kind == 6:
        return [_json_value(rng, depth + 1) for _ in range(rng.randrange(4))]
    return {_text(rng): _json_value(rng, depth + 1) for _ in range(rng.randrange(4))}


def _text(rng):
    return rng.choice(["", "token", "2030-01-01", "\u00e9\u4e2d\U0001F600", "\ud800", "a\0b", "{}", "%s",
                       "x" * rng.randrange(1, 300), "'\"\\`$"])


def stream_address(rng):
    """A channel's "cmd" text: usable addresses, other schemes, addresses
    built to break out of the shell's quoting, and ones that cannot be
    started."""
    base = "http://127.0.0.1:1/stream"
    inject = "touch %s" % MARKER
    choices = [
        ("web", "ffmpeg " + base),
        ("bare", base),
        ("https", "https://h/live.ts"),
        ("twice", "ffmpeg ffmpeg " + base + "?a=ffmpeg x"),
        ("rtmp", "ffmpeg rtmp://h/live"),
        ("empty", ""),
        ("upper", "HTTP://h/x"),
        ("dquote", base + '";%s;"' % inject),
        ("squote", base + "';%s;'" % inject),
        ("subst", base + "$(%s)" % inject),
        ("backtick", base + "`%s`" % inject),
        ("newline", base + "\n%s" % inject),
        ("vars", base + "$HOME${PATH}$$"),
        ("braces", base + "{}{0}%s%%"),
        ("unicode", base + "/\u00e9\u4e2d"),
        ("space", "ffmpeg  " + base + " -i x"),
        ("nul", base + "\0x"),
        ("surrogate", base + "\udc80"),
        ("long", base + "/" + "a" * 200000),
    ]
    kind, text = rng.choice(choices)
    return text, kind


def startable(url):
    """Whether a command line holding `url` can be handed to the system."""
    try:
        url.encode("utf-8")
    except UnicodeEncodeError:
        return False
    return "\0" not in url and len(url) < 128 * 1024


def _reply_for(rng, target):
    if target == "parseToken":
        return {"js": {"token": _json_value(rng)}}
    if target == "checkIFvalide":
        return {"js": {"phone": _json_value(rng), "mac": _json_value(rng)}}
    if target == "playURL":
        return {"js": {"cmd": stream_address(rng)[0]}}
    return _json_value(rng)


def reply(rng, target):
    """A reply body for the handler `target`: mostly bytes, well-formed or
    broken in one of many ways; now and then not bytes at all."""
    kind = rng.choices(
        ["good", "wrong-shape", "truncated", "random", "nested", "non-utf8", "utf16", "bom", "bigint",
         "nan", "huge-value", "huge-random", "not-bytes"],
        [30, 12, 10, 10, 4, 8, 3, 2, 2, 2, 1, 1, 8])[0]
    if kind == "good":
        body = json.dumps(_reply_for(rng, target)).encode()
    elif kind == "wrong-shape":
        body = json.dumps(rng.choice([{"js": _json_value(rng)}, _json_value(rng), {"js": {"cmd": 5}},
                                      {"js": {"token": {}}}, [{"js": {}}]])).encode()
    elif kind == "truncated":
        good = json.dumps(_reply_for(rng, target)).encode()
        body = good[:rng.randrange(len(good))]
    elif kind == "random":
        body = rng.randbytes(rng.randrange(300))
    elif kind == "nested":
        depth = rng.choice([100, 5000, 100000])
        body = rng.choice([b"[" * depth + b"]" * depth, b'{"js":' * depth + b"1" + b"}" * depth, b"[" * depth])
    elif kind == "non-utf8":
        good = json.dumps(_reply_for(rng, target)).encode()
        at = rng.randrange(len(good) + 1)
        body = good[:at] + rng.choice([b"\xff", b"\xc3", b"\xed\xa0\x80", b"\x80\x80"]) + good[at:]
    elif kind == "utf16":
        body = json.dumps(_reply_for(rng, target), ensure_ascii=False).encode("utf-16", "surrogatepass")
    elif kind == "bom":
        body = b"\xef\xbb\xbf" + json.dumps(_reply_for(rng, target)).encode()
    elif kind == "bigint":
        body = b'{"js": {"token": 1%s, "phone": 1%s, "cmd": 1}}' % (b"0" * 5000, b"0" * 5000)
    elif kind == "nan":
        body = b'{"js": {"token": NaN, "phone": -Infinity, "cmd": "http://h/x", "cmd": "rtmp://x"}}'
    elif kind == "huge-value":
        fill = rng.choice(["a", "\u00e9", "ffmpeg "]) * (HUGE // 7)
        field = {"parseToken": "token", "checkIFvalide": "phone", "playURL": "cmd"}.get(target, "x")
        body = json.dumps({"js": {field: "http://h/" + fill}}).encode()
    elif kind == "huge-random":
        body = rng.randbytes(HUGE)
    else:
        good = json.dumps(_reply_for(rng, target)).encode()
        body = rng.choice([good.decode(), bytearray(good), memoryview(good), None, 5, Raiser(),
                           DecodesTo(5), DecodesTo(good.decode()), DecodesTo(b"{}"), OddText(good.decode())])
    size = len(body) if isinstance(body, (bytes, bytearray, str)) else 0
    return body, "%s %s[%d]" % (kind, type(body).__name__, size)
