# SPDX-License-Identifier: GPL-2.0-or-later
"""aurivox against gst-launch-1.0 on the same pipeline and the same stream.

Both programs play the same Ogg/Vorbis stream from an HTTP server on
127.0.0.1 (served like a radio station: no length, no seeking) through uridecodebin ! audioconvert ! audioresample ! volume !
alsasink. A preloaded stand-in sound card (sound_card_shim.c) takes the
samples at real-time speed and notes when the first one arrives. Runs
alternate between the two programs after one unmeasured warm-up run each;
the median of the measured runs is reported.

  first buffer  time from starting the process to alsasink's first write
  CPU / audio s user + system CPU time of the process per second of audio
  peak memory   the process's maximum resident set size (ru_maxrss)

Usage: compare.py AURIVOX SHIM [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

RATE = 44100
AUDIO_SECONDS = 4.0
ALSA_NULL = f"""\
pcm.!default {{
  type plug
  slave {{ pcm "null"; format S16_LE; rate {RATE}; channels 2 }}
}}
"""


class RadioHandler(BaseHTTPRequestHandler):
    """Serves the stream like an internet radio station: no length, no
    seeking, the connection closes at its end."""
    stream = b""

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/ogg")
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(self.stream)
        self.close_connection = True

    def log_message(self, *args):
        pass


def make_stream(folder):
    buffers = int(AUDIO_SECONDS * RATE / 1024)
    subprocess.run(
        ["gst-launch-1.0", "-q", "audiotestsrc", f"num-buffers={buffers}", "wave=pink-noise",
         "!", f"audio/x-raw,rate={RATE},channels=2", "!", "vorbisenc", "!", "oggmux",
         "!", "filesink", f"location={folder / 'stream.ogg'}"],
        check=True, capture_output=True, timeout=60)
    return buffers * 1024 / RATE


def measure(command, env, first_write_file, done_text):
    first_write_file.unlink(missing_ok=True)
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        started = time.monotonic()
        child = subprocess.Popen(command, env=env, stdout=out, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        out, err = out.read(), err.read()
    if child.returncode != 0 or not first_write_file.exists() or done_text not in out:
        sys.exit(f"{command[0]} did not play: status {child.returncode}\n{out!r}\n{err!r}")
    first = float(first_write_file.read_text()) - started
    return first, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def main():
    aurivox, shim = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        seconds = make_stream(tmp)
        (tmp / ".asoundrc").write_text(ALSA_NULL)
        RadioHandler.stream = (tmp / "stream.ogg").read_bytes()
        server = ThreadingHTTPServer(("127.0.0.1", 0), RadioHandler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        uri = f"http://127.0.0.1:{server.server_address[1]}/stream.ogg"

        env = {k: v for k, v in os.environ.items()
               if not k.startswith("GST_DEBUG") and "proxy" not in k.lower()}
        env.update(HOME=str(tmp), LD_PRELOAD=shim, BENCH_RATE=str(RATE),
                   BENCH_FIRST_WRITE=str(tmp / "first-write"))
        # Each command with what its standard output holds after a full run.
        commands = {
            "aurivox": ([aurivox, uri, "alsasink", "1.0"], b"End-Of-Stream reached.\n"),
            "gst-launch": (["gst-launch-1.0", "-q", "uridecodebin", f"uri={uri}", "!",
                            "audioconvert", "!", "audioresample", "!", "volume", "volume=1.0",
                            "!", "alsasink"], b""),
        }
        results = {name: [] for name in commands}
        for command, done_text in commands.values():  # warm-up: registry, caches
            measure(command, env, tmp / "first-write", done_text)
        for _ in range(runs):
            for name, (command, done_text) in commands.items():
                results[name].append(measure(command, env, tmp / "first-write", done_text))
        server.shutdown()

    def median(name, index):
        return statistics.median(r[index] for r in results[name])

    rows = [
        ("first buffer at sink (ms)", 0, 1000),
        ("CPU per audio second (ms/s)", 1, 1000 / seconds),
        ("peak memory (MiB)", 2, 1 / 1024),
    ]
    print(f"{seconds:.1f} s Ogg/Vorbis over HTTP on 127.0.0.1, into alsasink; "
          f"median of {runs} runs each")
    print(f"{'':30}{'aurivox':>10}{'gst-launch':>12}{'ratio':>8}")
    for label, index, scale in rows:
        a, g = median("aurivox", index), median("gst-launch", index)
        print(f"{label:30}{a * scale:10.1f}{g * scale:12.1f}{a / g:8.2f}")


if __name__ == "__main__":
    main()
