# SPDX-License-Identifier: GPL-2.0-or-later
"""Counts the portal requests in flight, so a driver can wait until the
screen has its answers, and keeps the last reply, so that a failure can
be told in words."""


class PendingRequests:
    """Wraps a page getter (twisted.web.client.getPage) and counts the
    requests whose Deferred has not fired yet. `last_reply` is the body
    of the last reply that arrived (bytes), None before any."""

    def __init__(self, getPage):
        self.getPage = getPage
        self.count = 0
        self.total = 0
        self.last_reply = None

    def __call__(self, *args, **kwargs):
        deferred = self.getPage(*args, **kwargs)
        self.count += 1
        self.total += 1

        def done(result):
            self.count -= 1
            if isinstance(result, bytes):
                self.last_reply = result
            return result
        deferred.addBoth(done)
        return deferred


def install():
    """Counts every getPage call made from now on (the plug-in binds
    getPage when it is imported, so install this first)."""
    from twisted.web import client
    if not isinstance(client.getPage, PendingRequests):
        client.getPage = PendingRequests(client.getPage)
    return client.getPage
