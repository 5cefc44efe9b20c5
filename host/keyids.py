# SPDX-License-Identifier: GPL-2.0-or-later
"""Remote-control key names and their input event codes (the kernel's
numbers), as keymap XML names them."""

KEYIDS = {
    "KEY_RESERVED": 0,
    "KEY_ESC": 1,
    "KEY_UP": 103,
    "KEY_LEFT": 105,
    "KEY_RIGHT": 106,
    "KEY_DOWN": 108,
    "KEY_MUTE": 113,
    "KEY_VOLUMEDOWN": 114,
    "KEY_VOLUMEUP": 115,
    "KEY_POWER": 116,
    "KEY_MENU": 139,
    "KEY_EXIT": 174,
    "KEY_OK": 352,
    "KEY_INFO": 358,
    "KEY_TV": 377,
    "KEY_RADIO": 385,
    "KEY_RED": 398,
    "KEY_GREEN": 399,
    "KEY_YELLOW": 400,
    "KEY_BLUE": 401,
    "KEY_CHANNELUP": 402,
    "KEY_CHANNELDOWN": 403,
}
