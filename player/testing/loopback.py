# SPDX-License-Identifier: GPL-2.0-or-later
"""The tests' HTTP server on 127.0.0.1: a free port, served from a thread
of its own until closed. The player's tests serve files and a recording
proxy with it, the package's tests radio stations."""
import threading
from http.server import ThreadingHTTPServer


class Quiet:
    """A request handler mixin that logs nothing to standard error."""

    def log_message(self, *args):
        pass


class LoopbackServer:
    """Serves each request with `handler` (a request handler class) at
    `base`, http://127.0.0.1:PORT."""

    def __init__(self, handler):
        self._httpd = ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.base = f"http://127.0.0.1:{self._httpd.server_address[1]}"
        threading.Thread(target=self._httpd.serve_forever, daemon=True).start()

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()
