"""The portal the plug-in is configured with: the embedded emulator on
loopback (the default), or a real portal given by address and MAC."""
import re


def portal_text(url, mac=None):
    """The text a viewer configures for a portal: its address, "/c/", then
    "?mac=" and the box's MAC (the plug-in judges the MAC). An address
    that already holds "mac=" is taken as it is when no MAC is given."""
    if not re.match(r"https?://", url):
        raise ValueError("the portal address must begin with http:// or https://: %s" % url)
    if mac is None:
        if "mac=" in url:
            return url
        raise ValueError("a real portal needs the box's MAC address: add --mac 00:1A:79:XX:XX:XX")
    base = url.rstrip("/")
    if base.endswith("/c"):
        base = base[:-2]
    return "%s/c/?mac=%s" % (base, mac)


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
