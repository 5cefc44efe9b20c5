"""The portal emulator the plug-in is configured with by default, on
loopback in the command's own reactor."""

def start_emulator(port, seconds, say):
    """Starts the emulator with its demo data on 127.0.0.1 in this
    process's reactor; `port` busy means any free one. Returns it."""
    from twisted.internet.error import CannotListenError

    from portal import Portal
    from portal.catalog import read

    data = read(None)
    data.setdefault("stream", {})["seconds"] = seconds
    emulator = Portal(data)
    try:
        emulator.listen(port)
    except CannotListenError:
        emulator.listen(0)
        say("Port %d is busy; the portal emulator takes port %d instead." % (port, emulator.port))
    say("Portal emulator at %s, with its demo accounts:" % emulator.base_url)
    for account in emulator.catalog.accounts.values():
        say("  %s, expires %s" % (account.mac, account.expiry))
    return emulator
