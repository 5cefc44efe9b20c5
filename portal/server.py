# SPDX-License-Identifier: GPL-2.0-or-later
"""`Portal`: the emulated middleware portal as a Twisted Web site.

    p = Portal()                  # demo data; or Portal("file.json") / dict
    port = p.listen()             # ephemeral port on 127.0.0.1
    p.portal_text(mac)            # what a user configures in the plug-in
    p.fail("get_main_info", "slow", delay=2.0)
    p.requests[-1].headers["authorization"]
    p.requests[-1].agents         # (User-Agent, X-User-Agent) received
    p.agents_seen()               # the newest of them, in one line
    p.stop()                      # Deferred
"""

from twisted.internet import defer
from twisted.protocols.policies import WrappingFactory
from twisted.web.resource import Resource
from twisted.web.server import Site

from portal.catalog import load
from portal.api import PortalApi
from portal.faults import Faults
from portal.requestlog import record
from portal.session import Sessions
from portal.stream import Streams


class Portal:
    def __init__(self, data=None):
        self.catalog = load(data)
        self.sessions = Sessions(self.catalog)
        self.faults = Faults()
        self.requests = []
        self.link = None
        self.reactor = None
        self.port = None
        self.interface = None
        self._listening = None
        # the wrapper keeps the open connections, for stop() to drop
        self._connections = WrappingFactory(_Site(self._root(), self))
        self._connections.noisy = False

    def _root(self):
        api = PortalApi(self)
        root = Resource()
        root.putChild(b"portal.php", api)
        server = Resource()
        server.putChild(b"load.php", api)
        stalker = Resource()
        stalker.putChild(b"server", server)
        root.putChild(b"stalker_portal", stalker)
        root.putChild(b"stream", Streams(self.catalog))
        return root

    def listen(self, port=0, interface="127.0.0.1", reactor=None):
        """Starts serving; returns the port number (chosen by the system
        when `port` is 0)."""
        if reactor is None:
            from twisted.internet import reactor
        self.reactor = reactor
        self._listening = reactor.listenTCP(port, self._connections,
                                            interface=interface)
        self.port = self._listening.getHost().port
        self.interface = interface
        return self.port

    @property
    def base_url(self):
        return f"http://{self.interface}:{self.port}"

    def portal_text(self, mac=None):
        """The portal entry as a user types it into the plug-in: the
        address, "/c/", then "?mac=" and the MAC. The plug-in takes the
        base address before the last "/c" and the MAC after the last "mac="."""
        return f"{self.base_url}/c/?mac={mac or self.catalog.first_mac}"

    def account_lines(self):
        """One line per account: its MAC, its expiry and the portal text
        to configure in the plug-in."""
        return [f"account {a.mac}, expires {a.expiry}: {self.portal_text(a.mac)}"
                for a in self.catalog.accounts.values()]

    @property
    def tokens(self):
        """Every token this portal handed out, oldest first."""
        return list(self.sessions.tokens)

    def agents_seen(self):
        """What the newest request presented the box as, in one line;
        "" before any request. Any agent is let in, as portals do that
        know their boxes by MAC and token."""
        if not self.requests:
            return ""
        user_agent, x_user_agent = self.requests[-1].agents
        return "User-Agent: %s; X-User-Agent: %s" % (user_agent or "(none)", x_user_agent or "(none)")

    def fail(self, action, mode, times=1, delay=1.0):
        """Spoils the next `times` requests of `action` (None: all of them)
        in the way `mode` names; see faults.py."""
        self.faults.arm(action, mode, times, delay)

    def clear_faults(self):
        self.faults.clear()

    def set_link(self, cmd):
        """create_link answers with this "cmd" text as it stands; None
        restores the address of the channel's own stream."""
        self.link = cmd

    def stop(self):
        """Stops listening and drops open connections (a stream being
        played among them). Returns a Deferred."""
        for connection in list(self._connections.protocols):
            connection.transport.abortConnection()
        if self._listening is None:
            return defer.succeed(None)
        listening, self._listening = self._listening, None
        return defer.maybeDeferred(listening.stopListening)


class _Site(Site):
    noisy = False

    def __init__(self, resource, portal):
        super().__init__(resource)
        self._portal = portal

    def log(self, request):
        pass    # requests are kept in Portal.requests instead

    def getResourceFor(self, request):
        self._portal.requests.append(record(request))
        return super().getResourceFor(request)
