# SPDX-License-Identifier: GPL-2.0-or-later
"""Where the channel audio goes: the machine's sound card when it has
one, otherwise a capture to a WAV file.

The capture gives the player (and everything else this process starts)
a home folder of its own whose .asoundrc routes ALSA's default device
through the "file" plug-in into a pacer, which appends the samples to a
raw file at a sound card's pace; the player plays into "alsasink" as
usual. finish() wraps the raw samples into the WAV file."""
import array
import glob
import math
import os
import shlex
import subprocess
import sys
import wave

RATE, CHANNELS, SAMPLE_BYTES = 48000, 2, 2
FRAME = CHANNELS * SAMPLE_BYTES
BYTES_PER_SECOND = RATE * FRAME
FULL_SCALE = 32768
FLOOR_DB = -96.0    # the level of silence in 16-bit samples

ASOUNDRC = """\
pcm.!default {{
  type plug
  slave {{ pcm "vexilo_capture"; format S16_LE; rate {rate}; channels {channels} }}
}}
pcm.vexilo_capture {{
  type file
  slave.pcm "null"
  file "{pipe}"
  format "raw"
}}
"""

PACER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pacer.py")


def has_sound_card():
    """True when ALSA has a playback device here."""
    if glob.glob("/dev/snd/pcmC*D*p"):
        return True
    try:
        listing = subprocess.run(["aplay", "-l"], capture_output=True, text=True, timeout=10).stdout
    except (OSError, subprocess.SubprocessError):
        return False
    return any(line.startswith("card ") for line in listing.splitlines())


def _alsa_string(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


class AudioOutput:
    """`sink` is the GStreamer sink the player is told to use; `wav` the
    file the capture ends up in (None when the sound card plays)."""

    def __init__(self, sink, wav=None, raw=None):
        self.sink = sink
        self.wav = wav
        self.raw = raw

    def describe(self):
        if self.wav is None:
            return "Audio: the player plays into %s." % self.sink
        return "Audio: no sound card is used; the channel audio is recorded to %s." % self.wav

    def finish(self):
        """Writes the WAV file from what was captured; returns its path,
        or None when nothing was played."""
        if self.raw is None or not os.path.exists(self.raw) or os.path.getsize(self.raw) == 0:
            return None
        with open(self.raw, "rb") as f:
            data = f.read()
        with wave.open(self.wav, "wb") as w:
            w.setnchannels(CHANNELS)
            w.setsampwidth(SAMPLE_BYTES)
            w.setframerate(RATE)
            w.writeframes(data[:len(data) - len(data) % FRAME])
        return self.wav


def peak_db(data):
    """The peak level of 16-bit samples in dB below full scale (FLOOR_DB
    for silence or no samples)."""
    samples = array.array("h", data[:len(data) - len(data) % SAMPLE_BYTES])
    if not samples:
        return FLOOR_DB
    peak = max(max(samples), -min(samples))
    return max(FLOOR_DB, round(20 * math.log10(peak / FULL_SCALE), 1)) if peak else FLOOR_DB


def level_words(peak):
    """A peak level as a viewer reads it."""
    return "silent" if peak <= FLOOR_DB else "peak level %g dBFS" % peak


def facts(wav):
    """(seconds, peak level in dB) of a WAV file this capture wrote."""
    with wave.open(wav) as w:
        frames = w.getnframes()
        return frames / w.getframerate(), peak_db(w.readframes(frames))


class Monitor:
    """What the capture has recorded so far: its length, and the peak
    level of the sound added since the last look (None when none was)."""

    def __init__(self, raw):
        self.raw = raw
        self._size = 0

    def state(self):
        try:
            size = os.path.getsize(self.raw)
        except OSError:
            size = 0
        level = None
        if size > self._size:
            start = max(self._size, size - BYTES_PER_SECOND)
            start -= start % FRAME
            with open(self.raw, "rb") as f:
                f.seek(start)
                level = peak_db(f.read(size - start))
        self._size = size
        return {"seconds": round(size / BYTES_PER_SECOND, 1), "level": level}


def capture(wav, workdir):
    """Routes this process's (and its children's) ALSA default device into
    a capture; the samples end up in `wav` when finish() runs."""
    home = os.path.join(workdir, "home")
    os.makedirs(home, exist_ok=True)
    raw = os.path.join(workdir, "capture.raw")
    pipe = "|exec %s %s %s %d" % (shlex.quote(sys.executable), shlex.quote(PACER), shlex.quote(raw),
                                 RATE * CHANNELS * SAMPLE_BYTES)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write(ASOUNDRC.format(rate=RATE, channels=CHANNELS, pipe=_alsa_string(pipe)))
    real_home = os.environ.get("HOME")
    if real_home and "XDG_CACHE_HOME" not in os.environ:
        # keep GStreamer's plug-in registry where it is, so it is not rebuilt
        os.environ["XDG_CACHE_HOME"] = os.path.join(real_home, ".cache")
    os.environ["HOME"] = home
    return AudioOutput("alsasink", os.path.abspath(wav), raw)


def choose(sink, wav, workdir, default_wav):
    """The output for the options given: a WAV capture when `wav` is set,
    `sink` when named, else the sound card or, without one, a capture to
    `default_wav`."""
    if wav:
        return capture(wav, workdir)
    if sink:
        return AudioOutput(sink)
    if has_sound_card():
        return AudioOutput("alsasink")
    return capture(default_wav, workdir)
