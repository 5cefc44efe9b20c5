# SPDX-License-Identifier: GPL-2.0-or-later
import re
import signal
import socket
import struct
import subprocess
import time
import wave

import pytest

import aurivox_harness as h

PLAY_THROUGH = [(b"NULL", b"READY"), (b"READY", b"PAUSED"), (b"PAUSED", b"PLAYING")]
LINKED = b"Link succeeded (type 'audio/x-raw').\n"
# The decoder's pad lines come from a streaming thread and may land
# anywhere among the main thread's lines before the data flows.
PAD_LINE = re.compile(rb"^(Link succeeded|Type is|It has type|We are already linked).*\n", re.M)


def main_thread_lines(stdout):
    return PAD_LINE.sub(b"", stdout)


def source_uri(kind, media, http_server, name):
    return (media / name).as_uri() if kind == "file" else f"{http_server.base}/{name}"


@pytest.mark.parametrize("kind", ["file", "http"])
def test_plays_a_stream_to_its_end(kind, media, http_server, env):
    result = h.run([source_uri(kind, media, http_server, "tone.wav"), "fakesink"], env())

    out = result.stdout
    assert result.returncode == 0
    assert result.stderr == b""
    assert main_thread_lines(out).startswith(b"Audio Sync using fakesink\n")
    assert out.endswith(b"End-Of-Stream reached.\n")
    # Only the pipeline's own changes, none of its elements'.
    assert h.state_changes(out)[:3] == PLAY_THROUGH
    # The decoder's pad is linked before the pipeline can preroll.
    assert out.index(LINKED) < out.index(b"from READY to PAUSED")

    buffering = re.findall(rb"Buffering \(([ \d]{3})%\)(.)", out, re.S)
    if kind == "http":
        assert (b"100", b"\r") in buffering
        assert all(end == b"\r" for _, end in buffering)
    else:
        assert buffering == []


def test_video_pad_is_skipped_and_later_pads_are_ignored(media, env):
    result = h.run([(media / "av.ogg").as_uri(), "fakesink"], env())

    pad_lines = [line for line in result.stdout.split(b"\n")
                 if b"raw audio" in line or b"Link" in line or b"linked" in line]
    assert pad_lines == [
        b"It has type 'video/x-raw' which is not raw audio. Ignoring.",
        b"Link succeeded (type 'audio/x-raw').",
        b"We are already linked. Ignoring.",
    ]
    assert result.stdout.endswith(b"End-Of-Stream reached.\n")
    assert result.returncode == 0


def test_debug_log_never_reaches_the_console(media, env):
    uri = (media / "tone.wav").as_uri()
    quiet = h.run([uri, "fakesink"], env())
    verbose = h.run([uri, "fakesink"], env(GST_DEBUG="*:9"))

    assert verbose.stderr == b""
    assert sorted(verbose.stdout.split(b"\n")) == sorted(quiet.stdout.split(b"\n"))


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def udp_port_bound(port):
    table = open("/proc/net/udp").read()
    return f":{port:04X} " in table


def endless_wav_header():
    """A WAV header that announces far more data than will ever come."""
    size = 0x7FFFFF00
    fmt = struct.pack("<HHIIHH", 1, 1, h.TONE_RATE, 2 * h.TONE_RATE, 2, 16)
    return (b"RIFF" + struct.pack("<I", size + 36) + b"WAVE" + b"fmt " + struct.pack("<I", 16)
            + fmt + b"data" + struct.pack("<I", size))


def test_live_source_never_buffers(media, env, tmp_path):
    port = free_udp_port()
    with wave.open(str(media / "tone.wav")) as tone:
        samples = tone.readframes(tone.getnframes())
    out_file = tmp_path / "stdout"
    with open(out_file, "wb") as out, \
            socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sender:
        player = subprocess.Popen([str(h.AURIVOX), f"udp://127.0.0.1:{port}", "fakesink"],
                                  env=env(), stdout=out, stderr=subprocess.PIPE)
        try:
            deadline = time.monotonic() + h.RUN_TIMEOUT
            while not udp_port_bound(port) and time.monotonic() < deadline:
                time.sleep(0.05)
            sender.sendto(endless_wav_header(), ("127.0.0.1", port))
            # The stream has no end: feed it until the decoder has linked,
            # then stop the player.
            while LINKED not in out_file.read_bytes() and time.monotonic() < deadline:
                for i in range(0, len(samples), 1024):
                    sender.sendto(samples[i:i + 1024], ("127.0.0.1", port))
                    time.sleep(0.005)
            assert player.poll() is None, "a live stream does not end by itself"
        finally:
            player.send_signal(signal.SIGTERM)
            stderr = player.communicate(timeout=h.RUN_TIMEOUT)[1]

    stdout = out_file.read_bytes()
    assert LINKED in stdout
    assert (b"PAUSED", b"PLAYING") in h.state_changes(stdout)
    assert b"Buffering" not in stdout
    assert stderr == b""
