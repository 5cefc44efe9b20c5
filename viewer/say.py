# SPDX-License-Identifier: GPL-2.0-or-later
"""What the command prints, and whether the terminal is still there to
print it: a closed terminal ends the printing, not the run's clean-up."""
import os
import sys


class Say:
    """Prints lines and keeps them. `printing` turns false for good once
    standard output has gone."""

    def __init__(self):
        self.lines = []
        self.printing = True

    def __call__(self, text=""):
        self.lines.append(text)
        self.write(text + "\n")

    def write(self, text):
        """Writes `text` as it is; False when the terminal has gone."""
        if not self.printing:
            return False
        try:
            sys.stdout.write(text)
            sys.stdout.flush()
        except OSError:
            self.printing = False
            silence_output()
        return self.printing


def silence_output():
    """Standard output goes nowhere from now on (the terminal has gone), so
    what is still buffered for it cannot fail the exit."""
    null = os.open(os.devnull, os.O_WRONLY)
    os.dup2(null, 1)
    os.close(null)
