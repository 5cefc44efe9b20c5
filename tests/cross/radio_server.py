# SPDX-License-Identifier: GPL-2.0-or-later
"""An HTTP server that sends streams as internet radio stations do: without
a length, so the client cannot seek, to their end as a station that stops;
MP3 streams with ICY metadata between every METAINT bytes of audio when the
client asks for it (Icy-MetaData: 1)."""
from http.server import BaseHTTPRequestHandler

from player.testing.loopback import LoopbackServer, Quiet

METAINT = 4096


def with_metadata(body, title=b"Tone"):
    """body with a metadata block after every METAINT bytes: a length byte
    (in 16-byte units), then the padded text; the first names the title."""
    text = b"StreamTitle='" + title + b"';"
    first = bytes([-(-len(text) // 16)]) + text.ljust(-(-len(text) // 16) * 16, b"\0")
    out = bytearray()
    for n, start in enumerate(range(0, len(body), METAINT)):
        chunk = body[start:start + METAINT]
        out += chunk
        if len(chunk) == METAINT:
            out += first if n == 0 else b"\0"
    return bytes(out)


class RadioServer(LoopbackServer):
    """Serves {name: (content type, body)} at /name."""

    def __init__(self, streams):
        self.asked_for_metadata = []
        server = self

        class Handler(Quiet, BaseHTTPRequestHandler):
            def do_GET(self):
                content_type, body = streams[self.path.lstrip("/")]
                icy = content_type == "audio/mpeg" and self.headers.get("Icy-MetaData") == "1"
                server.asked_for_metadata.append(icy)
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                if icy:
                    self.send_header("icy-metaint", str(METAINT))
                self.end_headers()
                self.wfile.write(with_metadata(body) if icy else body)

        super().__init__(Handler)
