# SPDX-License-Identifier: GPL-2.0-or-later
"""Running aurivox and the local peers it talks to in the tests.

Everything here stays on 127.0.0.1: a static file server, a recording HTTP
proxy that stands in for the internet radio stations, and an ALSA
configuration that writes what reaches the default audio device to a file.
"""
import array
import math
import os
import re
import socket
import struct
import subprocess
import sys
import threading
import time
import wave
from concurrent.futures import ThreadPoolExecutor
from functools import partial
from http.server import BaseHTTPRequestHandler, SimpleHTTPRequestHandler
from pathlib import Path

from player.testing.audio_capture import TONE_RATE
from player.testing.loopback import LoopbackServer, Quiet

AURIVOX = Path(os.environ.get("VEXILO_BIN", "build/bin")) / "aurivox"
# The LD_PRELOAD stand-in for the DVB audio device, built next to the tests.
DVB_PROBE = AURIVOX.parent.parent / "player" / "tests" / "dvb_audio_probe.so"

RUN_TIMEOUT = 60  # seconds; the first run of a session may scan plug-ins

TONE_AMPLITUDE = 8192  # a quarter of full scale: room for volume 3.0

# Settings of the calling shell that would change what GStreamer does.
_INHERITED_NOISE = (
    "GST_DEBUG", "GST_DEBUG_FILE", "GST_REGISTRY", "GST_REGISTRY_1_0",
    "GST_PLUGIN_PATH", "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_SYSTEM_PATH_1_0",
    "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY",
)


def player_env(registry, **extra):
    """Environment for one run: a shared private plug-in registry, nothing
    inherited that steers GStreamer, plus the given variables."""
    env = {k: v for k, v in os.environ.items() if k not in _INHERITED_NOISE}
    env["GST_REGISTRY"] = str(registry)
    env.update({k: str(v) for k, v in extra.items()})
    return env


def run(args, env, timeout=RUN_TIMEOUT):
    """Runs aurivox to its end; returns the CompletedProcess (bytes)."""
    return subprocess.run([str(AURIVOX), *args], env=env, capture_output=True, timeout=timeout)


def state_changes(stdout):
    """The pipeline state changes printed, as (old, new) pairs."""
    return re.findall(rb"Pipeline state changed from (\w+) to (\w+):\n", stdout)


def write_tone(path, seconds=0.5, frequency=440):
    """A mono 16-bit sine tone of TONE_AMPLITUDE peak."""
    count = int(TONE_RATE * seconds)
    samples = array.array("h", (
        round(TONE_AMPLITUDE * math.sin(2 * math.pi * frequency * i / TONE_RATE))
        for i in range(count)))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(TONE_RATE)
        w.writeframes(samples.tobytes())


def write_video_with_two_audio_streams(path):
    """An Ogg file holding one video and two audio streams."""
    subprocess.run(
        ["gst-launch-1.0", "-q",
         "oggmux", "name=mux", "!", "filesink", f"location={path}",
         "videotestsrc", "num-buffers=10", "!", "video/x-raw,width=64,height=48,framerate=10/1",
         "!", "theoraenc", "!", "mux.",
         "audiotestsrc", "num-buffers=10", "!", "vorbisenc", "!", "mux.",
         "audiotestsrc", "num-buffers=10", "freq=880", "!", "vorbisenc", "!", "mux."],
        check=True, timeout=RUN_TIMEOUT, capture_output=True)


class _StaticHandler(Quiet, SimpleHTTPRequestHandler):
    pass


class StaticServer(LoopbackServer):
    """Serves a folder."""

    def __init__(self, folder):
        super().__init__(partial(_StaticHandler, directory=str(folder)))


class RecordingProxy(LoopbackServer):
    """An HTTP proxy that forwards nothing: it records each request target
    and answers every GET with the same audio file. aurivox reaches it
    through http_proxy, so a preset plays without leaving the machine."""

    def __init__(self, body):
        self.requests = []
        proxy = self

        class Handler(Quiet, BaseHTTPRequestHandler):
            def do_GET(self):
                proxy.requests.append(self.path)
                self.send_response(200)
                self.send_header("Content-Type", "audio/x-wav")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        super().__init__(Handler)
        self.url = self.base


class DroppingServer:
    """Serves one audio file over HTTP on 127.0.0.1 and drops the connection
    part way: the address /close/KIB sends the first KIB KiB and closes the
    connection, /reset/KIB resets it instead. The Range request GStreamer
    retries with is answered with the whole file again (200, not 206); the
    addresses of the retries are kept in `retries`."""

    def __init__(self, body):
        self.body = body
        self.retries = []
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.base = f"http://127.0.0.1:{self._listener.getsockname()[1]}"
        threading.Thread(target=self._accept, daemon=True).start()

    def url(self, drop, kib):
        return f"{self.base}/{drop}/{kib}"

    def _accept(self):
        while True:
            try:
                connection, _ = self._listener.accept()
            except OSError:  # closed
                return
            threading.Thread(target=self._answer, args=(connection,), daemon=True).start()

    def _answer(self, connection):
        with connection:
            request = b""
            while b"\r\n\r\n" not in request:
                data = connection.recv(4096)
                if not data:
                    return
                request += data
            path = request.split(b" ", 2)[1].decode()
            _, drop, kib = path.split("/")
            retry = re.search(rb"^range:", request, re.I | re.M) is not None
            head = (f"HTTP/1.1 200 OK\r\nContent-Type: audio/x-wav\r\n"
                    f"Content-Length: {len(self.body)}\r\nConnection: close\r\n\r\n").encode()
            try:
                if retry:
                    self.retries.append(path)
                    connection.sendall(head + self.body)
                    return
                connection.sendall(head + self.body[:int(kib) * 1024])
            except OSError:  # the player went first
                return
            if drop == "reset":  # closing with a zero linger time sends RST
                connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))

    def close(self):
        self._listener.close()


def busy_loops(count):
    """Processes that each keep one CPU busy until killed."""
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def runs_on_a_busy_machine(commands, env, runs, budget, players, timeout):
    """Runs aurivox with commands[i % len(commands)] for i up to `runs`,
    `players` at a time, while every CPU is kept busy; none starts after
    `budget` seconds. Returns the outcome of each run that started: its
    CompletedProcess, or the TimeoutExpired of one that did not end."""
    stop_at = time.monotonic() + budget

    def play(i):
        if time.monotonic() > stop_at:
            return None
        try:
            return run(commands[i % len(commands)], env, timeout=timeout)
        except subprocess.TimeoutExpired as hung:
            return hung

    load = busy_loops(os.cpu_count() or 2)
    try:
        with ThreadPoolExecutor(players) as pool:
            return [o for o in pool.map(play, range(runs)) if o is not None]
    finally:
        for process in load:
            process.kill()
            process.wait()


def plugin_folder_without(plugin_file, into):
    """Fills the new folder into with links to every GStreamer plug-in of
    the system but plugin_file (the system's plug-in folder is found through
    the equalizer's plug-in)."""
    info = subprocess.run(["gst-inspect-1.0", "equalizer-10bands"], capture_output=True,
                          text=True, timeout=RUN_TIMEOUT, check=True).stdout
    system_folder = Path(re.search(r"Filename\s+(\S+)", info).group(1)).parent
    into = Path(into)
    into.mkdir()
    for plugin in system_folder.glob("*.so"):
        if plugin.name != plugin_file:
            (into / plugin.name).symlink_to(plugin)
