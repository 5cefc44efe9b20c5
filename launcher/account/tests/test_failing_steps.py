# SPDX-License-Identifier: GPL-2.0-or-later
"""A step of the account screen fails before an argument that calls into
Python: the first error reaches the caller as it was raised, or the guard
that the screen keeps around a reply handler shows "Login Failed."."""
import json

import pytest
from account_support import labels

# The MAC does not validate, so opening the screen sends no request.
PORTAL = "http://127.0.0.1:1/c/?mac=not-a-mac"
REPLY = json.dumps({"js": {"phone": "2030-01-01"}}).encode()


class Failure:
    """Stands in for Twisted's failure object."""

    def getErrorMessage(self):
        return "boom"


def no_deferred(*args, **kwargs):
    return None


def twisted_text(call):
    """What Python itself raises for `call`, to compare with (None: nothing;
    newer Twisted releases take a callback that is not callable and fail only
    when the reply comes)."""
    try:
        call()
    except Exception as error:
        return type(error), str(error)
    return None


def call_api(screen, callback=lambda body: None):
    return screen.callApi("http://127.0.0.1:1/x", callback)


def not_callable_callback():
    from twisted.internet.defer import Deferred

    return twisted_text(lambda: Deferred().addCallback(5))


@pytest.mark.parametrize("change, call, expected", [
    pytest.param({"getPage": no_deferred}, call_api,
                 (AttributeError, "'NoneType' object has no attribute 'addCallback'"), id="getPage gives no Deferred"),
    pytest.param({"getPage": None}, call_api, (NameError, "name 'getPage' is not defined"), id="no getPage"),
    pytest.param({"mac_icon": None}, call_api, (KeyError, "'mac_icon'"), id="no mac_icon"),
    pytest.param({"message": None}, call_api, (KeyError, "'message'"), id="no message"),
    pytest.param({}, lambda screen: call_api(screen, 5), not_callable_callback, id="callback not callable"),
    pytest.param({"log": None}, lambda screen: screen.errorCall(Failure()), (NameError, "name 'log' is not defined"),
                 id="no log"),
    pytest.param({"re": None}, lambda screen: screen.getToken(), (NameError, "name 're' is not defined"),
                 id="no re"),
    pytest.param({"PY3": None}, lambda screen: screen.parseToken(b"{}"), (NameError, "name 'PY3' is not defined"),
                 id="parseToken without PY3"),
    pytest.param({"PY3": None}, lambda screen: screen.checkIFvalide(REPLY), (NameError, "name 'PY3' is not defined"),
                 id="checkIFvalide without PY3"),
])
def test_the_first_error_reaches_the_caller(boot, change, call, expected):
    rx, launcher = boot([PORTAL])
    screen = rx.session.open(launcher.AccountInfo)
    for name, value in change.items():
        if name in screen:
            del screen[name]
        elif value is None:
            delattr(launcher, name)
        else:
            setattr(launcher, name, value)
    if callable(expected):
        expected = expected()
    if expected is None:
        assert call(screen) is None
        return
    with pytest.raises(expected[0]) as caught:
        call(screen)
    assert str(caught.value) == expected[1]
    assert caught.value.__context__ is None


@pytest.mark.parametrize("label", ["sub_info", "mac", "mac_icon", "sub_info_icon"])
def test_a_missing_result_label_ends_in_login_failed(boot, label):
    rx, launcher = boot([PORTAL])
    screen = rx.session.open(launcher.AccountInfo)
    del screen[label]
    assert screen.checkIFvalide(REPLY) is None
    assert screen["message"].getText() == "Login Failed."
    assert screen["message"].visible


@pytest.mark.parametrize("name", ["json", "callApi"])
def test_a_missing_name_in_a_guarded_step_ends_in_login_failed(boot, name):
    rx, launcher = boot([PORTAL])
    screen = rx.session.open(launcher.AccountInfo)
    if name == "callApi":
        screen.callApi = None  # not callable
    else:
        delattr(launcher, name)
    screen.host = "http://127.0.0.1:1"
    assert screen.parseToken(b'{"js": {"token": "t"}}') is None
    assert labels(screen)["message"] == ("Login Failed.", True)


def test_construction_without_read_from_file(boot):
    rx, launcher = boot([PORTAL])
    del launcher.readFromFile
    with pytest.raises(NameError, match="^name 'readFromFile' is not defined$"):
        rx.session.open(launcher.AccountInfo)
    assert rx.session.dialogs == []
