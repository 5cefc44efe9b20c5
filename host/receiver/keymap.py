"""The plug-in's keymap: remote-control keys to actions, per context."""

KEYMAP = {
    "TarnixAction": {
        "KEY_EXIT": "cancel",
        "KEY_OK": "ok",
        "KEY_UP": "up",
        "KEY_DOWN": "down",
        "KEY_LEFT": "left",
        "KEY_RIGHT": "right",
        "KEY_GREEN": "green",
    },
}
