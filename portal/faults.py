# SPDX-License-Identifier: GPL-2.0-or-later
"""Faults that tests arm per portal action.

Modes:
  "close"     close the connection without sending any response
  "500"       HTTP 500
  "slow"      the normal reply, sent after `delay` seconds
  "notjson"   HTTP 200 with a body that is not JSON
  "notutf8"   HTTP 200 with a JSON-shaped body holding bytes that are not UTF-8
  "nomember"  the normal reply without the member the client needs
"""

from dataclasses import dataclass

ACTIONS = ("handshake", "get_profile", "get_main_info",
           "get_genres", "get_ordered_list", "create_link")
MODES = ("close", "500", "slow", "notjson", "notutf8", "nomember")


@dataclass
class Fault:
    mode: str
    times: object    # requests left to spoil, or None for every request
    delay: float


class Faults:
    def __init__(self):
        self._armed = {}

    def arm(self, action, mode, times=1, delay=1.0):
        if action not in ACTIONS:
            raise ValueError(f"unknown action {action!r}; one of {ACTIONS}")
        if mode not in MODES:
            raise ValueError(f"unknown mode {mode!r}; one of {MODES}")
        if times is not None and (not isinstance(times, int) or times < 1):
            raise ValueError("times must be a positive whole number or None")
        if not delay >= 0:
            raise ValueError("delay must be zero or more seconds")
        self._armed.setdefault(action, []).append(Fault(mode, times, delay))

    def take(self, action):
        """The fault for this request of `action`, or None. Faults armed for
        one action apply in the order they were armed."""
        queue = self._armed.get(action)
        if not queue:
            return None
        fault = queue[0]
        if fault.times is not None:
            fault.times -= 1
            if fault.times == 0:
                queue.pop(0)
        return fault

    def clear(self):
        self._armed.clear()
