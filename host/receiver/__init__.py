"""The simulated receiver: boot() prepares this process as an Enigma2
receiver of a chosen variant and returns a Receiver with its session."""
from receiver.boot import Receiver, boot
from receiver.keymap import KEYMAP
from receiver.session import Navigation, Session

__all__ = ["KEYMAP", "Navigation", "Receiver", "Session", "boot"]
