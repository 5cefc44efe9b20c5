# SPDX-License-Identifier: GPL-2.0-or-later
"""An exception that escapes to the receiver's main loop (a key action, a
screen hook run for a key, a timer, a console container's callback) is a
GUI crash: a crash log in the run's folder, no screen left, the TV screen
saying so, and the plug-in list still a key away. An error left at the end
of a Deferred is only logged, as Twisted logs it."""
import gc
import os

import pytest

from conftest import probe_screen


class Failing(Exception):
    pass


def failing_screen(where):
    """A screen whose OK or EXIT (OkCancelActions) fails at `where`."""
    from Components.ActionMap import ActionMap

    Probe = probe_screen('<screen name="Failing" size="10,10" />')

    class FailingScreen(Probe):
        def __init__(self, session):
            Probe.__init__(self, session)
            self["actions"] = ActionMap(["OkCancelActions"], {"ok": self.ok, "cancel": self.close})
            if where == "hook":
                self.onClose.append(self.closing)

        def ok(self):
            raise Failing("in the action")

        def closing(self):
            raise Failing("in the close hook")

    return FailingScreen


def by_key(key):
    def cause(rx):
        rx.session.open(failing_screen("hook" if key == "KEY_EXIT" else "action"))
        rx.press(key)
    return cause


def by_timer(rx):
    from enigma import eTimer

    rx.timer = eTimer()   # kept, as a screen keeps its timers
    rx.timer.callback.append(lambda: (_ for _ in ()).throw(Failing("in the timer")))
    rx.timer.start(1, True)
    rx.run_until(lambda: rx.crashes)


def by_container(rx):
    from enigma import eConsoleAppContainer

    def closed(status):
        raise Failing("in appClosed %d" % status)

    rx.container = eConsoleAppContainer()
    rx.container.appClosed.append(closed)
    assert rx.container.execute("exit 3") == 0
    rx.run_until(lambda: rx.crashes)


@pytest.mark.parametrize("cause, where, text", [
    pytest.param(by_key("KEY_OK"), "a key action", "in the action", id="action"),
    pytest.param(by_key("KEY_EXIT"), "a key action", "in the close hook", id="hook"),
    pytest.param(by_timer, "a timer callback", "in the timer", id="timer"),
    pytest.param(by_container, "a console container callback", "in appClosed 3", id="callback"),
])
def test_an_escaping_exception_is_a_gui_crash(rx, tmp_path, cause, where, text):
    from receiver.screens import PluginBrowser, TVScreen

    rx.show_tv()
    cause(rx)
    [crash] = rx.crashes
    assert crash.where == where and str(crash.error) == text
    assert os.path.dirname(crash.path) == str(tmp_path)
    with open(crash.path) as log:
        logged = log.read()
    assert "Traceback (most recent call last)" in logged and "Failing: " + text in logged
    assert crash.line == ("The receiver's GUI crashed (Failing in %s: %s) and restarted; the crash log is %s"
                          % (where, text, crash.path))
    assert crash.line in rx.messages
    # every screen is gone; the TV screen says what happened
    [tv] = rx.session.dialogs
    assert isinstance(tv, TVScreen) and tv["message"].getText() == crash.line
    # the run goes on: the crash stays one, and green opens the plug-in list
    rx.run_until(lambda: True)
    assert len(rx.crashes) == 1
    assert rx.press("KEY_GREEN") and isinstance(rx.session.current, PluginBrowser)
    assert tv["message"].getText() == ""


def test_keys_of_screens_gone_in_a_crash_reach_nothing(rx):
    calls = []
    screen = rx.session.open(failing_screen("action"))
    screen["actions"].actions["cancel"] = lambda: calls.append("cancel")
    rx.press("KEY_OK")
    assert rx.press("KEY_EXIT") is False and calls == []


def test_an_error_left_in_a_deferred_is_logged_not_a_crash(rx, twisted_failures):
    from twisted.internet import defer

    rx.show_tv()
    d = defer.Deferred()
    d.addCallback(lambda _: 1 / 0)
    d.callback(None)
    del d
    gc.collect()
    assert [f.type for f in twisted_failures] == [ZeroDivisionError]
    twisted_failures.clear()
    assert rx.crashes == [] and len(rx.session.dialogs) == 1
