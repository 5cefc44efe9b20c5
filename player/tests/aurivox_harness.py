"""Running aurivox and the local peers it talks to in the tests.

Everything here stays on 127.0.0.1: a static file server, a recording HTTP
proxy that stands in for the internet radio stations, and an ALSA
configuration that writes what reaches the default audio device to a file.
"""
import array
import math
import os
import re
import subprocess
import threading
import wave
from functools import partial
from http.server import BaseHTTPRequestHandler, SimpleHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

AURIVOX = Path(os.environ.get("VEXILO_BIN", "build/bin")) / "aurivox"
# The LD_PRELOAD stand-in for the DVB audio device, built next to the tests.
DVB_PROBE = AURIVOX.parent.parent / "player" / "tests" / "dvb_audio_probe.so"

RUN_TIMEOUT = 60  # seconds; the first run of a session may scan plug-ins

TONE_RATE = 44100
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


class _Quiet:
    def log_message(self, *args):
        pass


class _StaticHandler(_Quiet, SimpleHTTPRequestHandler):
    pass


class StaticServer:
    """Serves a folder over HTTP on 127.0.0.1 in a thread."""

    def __init__(self, folder):
        self._httpd = ThreadingHTTPServer(("127.0.0.1", 0), partial(_StaticHandler, directory=str(folder)))
        self.base = f"http://127.0.0.1:{self._httpd.server_address[1]}"
        threading.Thread(target=self._httpd.serve_forever, daemon=True).start()

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()


class RecordingProxy:
    """An HTTP proxy that forwards nothing: it records each request target
    and answers every GET with the same audio file. aurivox reaches it
    through http_proxy, so a preset plays without leaving the machine."""

    def __init__(self, body):
        self.requests = []
        proxy = self

        class Handler(_Quiet, BaseHTTPRequestHandler):
            def do_GET(self):
                proxy.requests.append(self.path)
                self.send_response(200)
                self.send_header("Content-Type", "audio/x-wav")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        self._httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self._httpd.server_address[1]}"
        threading.Thread(target=self._httpd.serve_forever, daemon=True).start()

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()


ALSA_CAPTURE = """\
pcm.!default {{
  type plug
  slave {{ pcm "capture"; format S16_LE; rate {rate}; channels 1 }}
}}
pcm.capture {{
  type file
  slave.pcm "null"
  file "{file}"
  format "raw"
}}
"""


def alsa_capture_home(home):
    """Makes home an ALSA user folder whose default device writes mono
    16-bit samples to home/capture.raw; returns that path."""
    capture = Path(home) / "capture.raw"
    (Path(home) / ".asoundrc").write_text(ALSA_CAPTURE.format(rate=TONE_RATE, file=capture))
    return capture


def take_peak(raw_path):
    """Largest absolute sample of a raw mono 16-bit capture, which is then
    deleted (the null device runs free, so captures can be large)."""
    samples = array.array("h", Path(raw_path).read_bytes())
    Path(raw_path).unlink()
    return max(max(samples), -min(samples)) if samples else 0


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
