# SPDX-License-Identifier: GPL-2.0-or-later
"""What a player wrote to ALSA's default device, caught for the tests: a
user folder whose .asoundrc sends the default device to a raw file, and
the loudest sample of that file."""
import array
from pathlib import Path

TONE_RATE = 44100  # the rate of the tests' tones, and of the capture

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
