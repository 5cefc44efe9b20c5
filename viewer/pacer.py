# SPDX-License-Identifier: GPL-2.0-or-later
"""Appends standard input to a file no faster than a sound card would
play it: python3 pacer.py FILE BYTES_PER_SECOND.

The audio capture sends the player's sound through this program, so the
player runs for as long as its stream lasts, as it does on a receiver."""
import os
import sys
import time


def main(argv):
    path, rate = argv[1], float(argv[2])
    start, total = None, 0
    with open(path, "ab") as out:
        while True:
            data = os.read(0, 16384)
            if not data:
                return 0
            out.write(data)
            out.flush()
            if start is None:
                start = time.monotonic()
            total += len(data)
            ahead = start + total / rate - time.monotonic()
            if ahead > 0:
                time.sleep(ahead)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
