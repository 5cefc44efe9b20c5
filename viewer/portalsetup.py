# SPDX-License-Identifier: GPL-2.0-or-later
"""The portal emulator the plug-in is configured with by default, on
loopback in the command's own reactor."""


def start_emulator(port, seconds, mac, say):
    """Starts the emulator with its demo data on 127.0.0.1 in this
    process's reactor; `port` busy means any free one. Says when it
    knows no account with `mac`. Returns it."""
    from twisted.internet.error import CannotListenError

    from portal import Portal
    from portal.catalog import read

    emulator = Portal(read(None, seconds))
    try:
        emulator.listen(port)
    except CannotListenError:
        emulator.listen(0)
        say("Port %d is busy; the portal emulator takes port %d instead." % (port, emulator.port))
    say("Portal emulator at %s, with its demo accounts:" % emulator.base_url)
    for line in emulator.account_lines():
        say("  " + line)
    if mac is not None and emulator.catalog.account(mac) is None:
        say("The emulator has no account with the MAC %s: it will refuse this box." % mac)
    return emulator

