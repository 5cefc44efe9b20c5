# SPDX-License-Identifier: GPL-2.0-or-later
"""Sine tones as 16-bit PCM WAV, generated piece by piece.

A whole-Hz tone at a whole sample rate repeats exactly after
rate / gcd(rate, frequency) frames, so one cycle is computed once and the
stream is cut from it: a tone of hours costs no more memory than one of
seconds.
"""

import functools
import math
import struct

AMPLITUDE = 0.5          # of full scale
CHUNK = 16384            # bytes per piece; a whole number of frames
MAX_DATA = 0xFFFFFFFF - 36   # the RIFF size fields are 32-bit


class Tone:
    def __init__(self, frequency, rate, channels, seconds):
        if not (isinstance(seconds, (int, float)) and math.isfinite(seconds)
                and seconds > 0):
            raise ValueError("seconds must be a positive number")
        self.frequency = frequency
        self.rate = rate
        self.channels = channels
        self.frames = max(1, round(seconds * rate))
        self.data_size = self.frames * channels * 2
        if self.data_size > MAX_DATA:
            raise ValueError(f"at most {max_seconds(rate, channels)} seconds")

    @property
    def size(self):
        """Length of the whole WAV file in bytes."""
        return 44 + self.data_size

    def header(self):
        block = self.channels * 2
        return (b"RIFF" + struct.pack("<I", 36 + self.data_size) + b"WAVE"
                + b"fmt " + struct.pack("<IHHIIHH", 16, 1, self.channels,
                                        self.rate, self.rate * block, block, 16)
                + b"data" + struct.pack("<I", self.data_size))

    def pieces(self):
        """The file: the header, then the samples in pieces of CHUNK bytes."""
        yield self.header()
        cycle = _cycle(self.frequency, self.rate, self.channels)
        ring = cycle * (CHUNK // len(cycle) + 2)
        offset, left = 0, self.data_size
        while left:
            n = min(CHUNK, left)
            yield ring[offset:offset + n]
            offset = (offset + n) % len(cycle)
            left -= n


def max_seconds(rate, channels):
    return MAX_DATA // (rate * channels * 2)


@functools.lru_cache(maxsize=32)
def _cycle(frequency, rate, channels):
    frames = rate // math.gcd(rate, frequency)
    peak = AMPLITUDE * 32767
    step = 2 * math.pi * frequency / rate
    samples = [round(peak * math.sin(step * n)) for n in range(frames)]
    frame = "<" + "h" * channels
    return b"".join(struct.pack(frame, *([s] * channels)) for s in samples)
