# SPDX-License-Identifier: GPL-2.0-or-later
"""Debian's Chromium, headless, driven through chromedriver's WebDriver
API (plain HTTP and JSON, so the standard library is enough)."""
import json
import os
import shutil
import signal
import socket
import subprocess
import time
import urllib.error
import urllib.request

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# Headless as root, and quiet on a machine whose network is closed: without
# the background-networking flags it tries (and fails) to reach many hosts.
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=1400,1000"]
START_WAIT = 60    # seconds for chromedriver and Chromium to come up

# WebDriver's code points for the keys the page knows
KEYS = {"down": "\ue015", "up": "\ue013", "left": "\ue012", "right": "\ue014", "enter": "\ue007",
        "escape": "\ue00c", "backspace": "\ue003"}


def missing():
    """Why the browser cannot run here, or None."""
    for program in (CHROMIUM, CHROMEDRIVER):
        if not os.access(program, os.X_OK):
            return "%s is not installed" % program
    return None


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    def __init__(self, folder):
        self.folder = folder
        port = _free_port()
        self.base = "http://127.0.0.1:%d" % port
        self.log = open(os.path.join(folder, "chromedriver.log"), "wb")
        self.process = subprocess.Popen([CHROMEDRIVER, "--port=%d" % port], stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + START_WAIT
        while True:
            try:
                if self._call("GET", "/status")["ready"]:
                    break
            except (OSError, ValueError):
                pass
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("chromedriver did not start; see %s" % self.log.name)
            time.sleep(0.1)
        profile = os.path.join(folder, "chromium-profile")   # new and empty
        options = {"binary": CHROMIUM, "args": FLAGS + ["--user-data-dir=" + profile]}
        session = self._call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": options}}})
        self.session = "/session/" + session["sessionId"]

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=START_WAIT) as reply:
                return json.loads(reply.read())["value"]
        except urllib.error.HTTPError as e:
            raise RuntimeError("WebDriver %s %s: %s" % (method, path, e.read().decode(errors="replace")))

    def open(self, url):
        self._call("POST", self.session + "/url", {"url": url})

    def run(self, script, *args):
        """The value of a script's `return`, run in the page."""
        return self._call("POST", self.session + "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        """The value a script hands to its last argument, a callback."""
        return self._call("POST", self.session + "/execute/async", {"script": script, "args": list(args)})

    def click(self, css):
        element = self._call("POST", self.session + "/element", {"using": "css selector", "value": css})
        self._call("POST", "%s/element/%s/click" % (self.session, next(iter(element.values()))), {})

    def key(self, name):
        """Presses and releases a keyboard key (KEYS, or a character)."""
        value = KEYS.get(name, name)
        self._call("POST", self.session + "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]}]})

    def close(self):
        try:
            self._call("DELETE", self.session)
        except (OSError, RuntimeError, AttributeError):
            pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait(timeout=30)
        self.log.close()
        shutil.rmtree(os.path.join(self.folder, "chromium-profile"), ignore_errors=True)
