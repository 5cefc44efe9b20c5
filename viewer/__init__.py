# SPDX-License-Identifier: GPL-2.0-or-later
"""The main command (bash tools/run.sh): the plug-in in the simulated
receiver (host/) with the portal emulator (portal/), driven from a
terminal, by scripted keys or as a tour, drawn to pictures."""
