# SPDX-License-Identifier: GPL-2.0-or-later
"""The dialog stack: hook order on open and close, failures that leave the
stack as it was, and actions reaching only the active screen."""
import pytest

from conftest import probe_screen

SKIN = '<screen name="Hooked" size="200,100"><widget name="text" position="0,0" size="200,50" text="skin" /></screen>'


def hooked(events, tag, fail=None):
    """A screen class that records its life in `events`; `fail` names the
    step that raises."""
    from Components.ActionMap import ActionMap
    from Components.Label import Label
    from Screens.Screen import Screen

    class Hooked(Screen):
        skin = SKIN

        def __init__(self, session):
            Screen.__init__(self, session)
            self["text"] = Label("own")
            self["actions"] = ActionMap(["TarnixAction"], {"ok": lambda: events.append((tag, "ok")),
                                                           "cancel": self.close})
            events.append((tag, "construct", self.instance))
            self.step("construct")
            self.onLayoutFinish.append(self.laidOut)
            self.onFirstExecBegin.append(lambda: self.record("first-exec"))
            self.onClose.append(lambda: self.record("close"))

        def laidOut(self):
            self.record("layout")

        def record(self, event):
            events.append((tag, event, self["text"].instance.text, self.session.current is self))
            self.step(event)

        def step(self, event):
            if event == fail:
                raise ValueError("failed at " + event)

    return Hooked


def test_hook_order_through_open_and_close(rx):
    events = []
    session = rx.session
    below = session.open(hooked(events, "below"))
    above = session.openWithCallback(lambda *r: events.append(("callback",) + r), hooked(events, "above"))
    assert session.dialogs == [below, above] and session.current is above
    rx.fire("ok")
    above.close("done", 1)
    rx.fire("ok")
    assert events == [
        ("below", "construct", None),
        ("below", "layout", "skin", False),
        ("below", "first-exec", "skin", True),
        ("above", "construct", None),
        ("above", "layout", "skin", False),
        ("above", "first-exec", "skin", True),
        ("above", "ok"),
        ("above", "close", "skin", True),
        ("callback", "done", 1),
        ("below", "ok"),                   # active again; its first-exec hook does not rerun
    ]
    assert session.dialogs == [below]
    # a closed screen is emptied as on a receiver; closing it again is an error
    assert len(above) == 0 and not hasattr(above, "session")
    with pytest.raises(RuntimeError, match="closed"):
        above.close()


@pytest.mark.parametrize("fail", ["construct", "layout", "first-exec"])
def test_failure_while_opening_reaches_caller_and_leaves_stack(rx, fail):
    events = []
    below = rx.session.open(hooked(events, "below"))
    with pytest.raises(ValueError, match="failed at " + fail):
        rx.session.open(hooked(events, "above", fail=fail))
    assert rx.session.dialogs == [below]
    rx.fire("ok")
    assert events[-1] == ("below", "ok")


def test_failing_close_hook_still_returns_to_screen_below(rx):
    events = []
    below = rx.session.open(hooked(events, "below"))
    above = rx.session.open(hooked(events, "above", fail="close"))
    with pytest.raises(ValueError):
        above.close()
    assert rx.session.current is below


def test_only_the_active_screen_may_close(rx):
    below = rx.session.open(hooked([], "below"))
    rx.session.open(hooked([], "above"))
    with pytest.raises(RuntimeError, match="not the active screen"):
        below.close()


def action_screen(calls):
    """Three maps: prio 0 and -1 share "ok" in TarnixAction; another
    context binds "ok" too; "skip" returns False (not handled)."""
    from Components.ActionMap import ActionMap

    def call(name, result=None):
        return lambda: calls.append(name) or result

    Probe = probe_screen('<screen name="Actions" size="10,10" />')

    class Actions(Probe):
        def __init__(self, session):
            Probe.__init__(self, session)
            self["late"] = ActionMap(["TarnixAction"], {"ok": call("late-ok"), "skip": call("late-skip")}, 0)
            self["early"] = ActionMap(["TarnixAction"], {"ok": call("early-ok"), "skip": call("early-skip", False)}, -1)
            self["other"] = ActionMap(["OtherActions"], {"ok": call("other-ok"), "green": call("other-green")}, -2)

    return Actions


@pytest.mark.parametrize("action, context, handled, called", [
    ("ok", "TarnixAction", True, ["early-ok"]),
    ("skip", "TarnixAction", True, ["early-skip", "late-skip"]),
    ("ok", "OtherActions", True, ["other-ok"]),
    ("green", "TarnixAction", False, []),
    ("cancel", "TarnixAction", False, []),
])
def test_actions_reach_maps_of_the_context_in_priority_order(rx, action, context, handled, called):
    calls = []
    rx.session.open(action_screen(calls))
    assert rx.fire(action, context) is handled
    assert calls == called


def test_actions_reach_only_the_active_screen(rx):
    calls = []
    rx.session.open(action_screen(calls))
    rx.session.open(probe_screen('<screen name="Top" size="10,10" />'))
    assert rx.fire("ok") is False and calls == []


def test_navigation_reports_the_playing_service(rx):
    from enigma import eServiceReference

    nav = rx.session.nav
    assert nav.getCurrentlyPlayingServiceReference().toString().startswith("1:0:")
    nav.playService(eServiceReference(4097, 0, "http://127.0.0.1/a.wav"))
    assert nav.getCurrentlyPlayingServiceReference().toString() == "4097:0:0:0:0:0:0:0:0:0:http%3A//127.0.0.1/a.wav"
