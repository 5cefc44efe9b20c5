# SPDX-License-Identifier: GPL-2.0-or-later
"""Name resolution on the reactor's own thread.

Twisted's default resolver runs getaddrinfo in the reactor's thread pool,
which only starts once reactor.run() runs; the receiver's loop is pumped
with reactor.iterate(), so lookups would never finish. This resolver calls
getaddrinfo directly (IP literals and /etc/hosts names answer at once) and
delivers the addresses on the next reactor iteration."""
import socket

from twisted.internet.address import IPv4Address, IPv6Address
from twisted.internet.interfaces import IHostnameResolver, IHostResolution
from zope.interface import implementer

_FAMILIES = {IPv4Address: socket.AF_INET, IPv6Address: socket.AF_INET6}
_TYPES = {socket.AF_INET: IPv4Address, socket.AF_INET6: IPv6Address}
_SOCKETS = {"TCP": socket.SOCK_STREAM, "UDP": socket.SOCK_DGRAM}


@implementer(IHostResolution)
class _Resolution:
    def __init__(self, name):
        self.name = name

    def cancel(self):
        raise NotImplementedError()


@implementer(IHostnameResolver)
class InlineResolver:
    def __init__(self, reactor, getaddrinfo=socket.getaddrinfo):
        self._reactor = reactor
        self._getaddrinfo = getaddrinfo

    def resolveHostName(self, resolutionReceiver, hostName, portNumber=0, addressTypes=None,
                        transportSemantics="TCP"):
        types = set(addressTypes or _FAMILIES)
        family = _FAMILIES[types.pop()] if len(types) == 1 else socket.AF_UNSPEC
        try:
            infos = self._getaddrinfo(hostName, portNumber, family, _SOCKETS[transportSemantics])
        except socket.gaierror:
            infos = []
        resolution = _Resolution(hostName)
        resolutionReceiver.resolutionBegan(resolution)

        def deliver():
            for fam, _, _, _, sockaddr in infos:
                if fam in _TYPES:
                    resolutionReceiver.addressResolved(_TYPES[fam](transportSemantics, *sockaddr))
            resolutionReceiver.resolutionComplete()

        self._reactor.callLater(0, deliver)
        return resolution


def install(reactor):
    reactor.installNameResolver(InlineResolver(reactor))
