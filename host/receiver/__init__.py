# SPDX-License-Identifier: GPL-2.0-or-later
"""The simulated receiver: boot() prepares this process as an Enigma2
receiver of a chosen variant and returns a Receiver with its session."""
from receiver.boot import Receiver, boot
from receiver.session import Navigation, Session

__all__ = ["Navigation", "Receiver", "Session", "boot"]
