# SPDX-License-Identifier: GPL-2.0-or-later
"""Every method of the three screens, on its success and failure paths,
called many times: the interpreter's total reference count must not grow
once the first calls have warmed the caches. Runs under the debug
interpreter with the extension built against its headers (see conftest).

A row names the method and the path, makes the screen and returns one
call; module names it lists are replaced (or deleted) before the calls.
The channel-audio screen's process runner and token reload are recorders
here: the host's own runner keeps every container it starts, and the
reload goes out over HTTP."""
import gc
import json
import os
import sys
from types import SimpleNamespace

import pytest
from launcher.testing.fixed_paths import TMP_DIR
from launcher.testing.host_faults import BrokenScreen, BrokenText, HostFailure, failing
from twisted.internet.error import ConnectionDone, DNSLookupError
from twisted.python.failure import Failure

# 3.12 and later grow caches of their own, by some tens of references a
# round however many calls it makes (seen: up to about 100 in a round, and 42
# as the least of three rounds of 40 calls, more often on a busy machine):
# a longer warm-up, longer rounds and the round that grew least, which a
# leak of a reference a call still fills.
if sys.version_info >= (3, 12):
    WARMUP, ROUNDS, CALLS = 200, 3, 200
    LIMIT = CALLS * 3 // 4
    settled = min
else:
    WARMUP, ROUNDS, CALLS = 20, 2, 40
    LIMIT = CALLS // 4
    settled = max
DELETE = object()
MAC = "00:1A:79:00:00:01"


class EveryOtherRead:
    """A portal entry whose text can be read once, then fails once, and so
    on: the account screen's first read (the host) works, its second (the
    MAC) fails."""

    def __init__(self, text):
        self.text, self.reads = text, 0

    @property
    def portal(self):
        self.reads += 1
        if self.reads % 2 == 0:
            raise HostFailure("from the receiver")
        return SimpleNamespace(value=self.text)


HOST = (HostFailure, "from the receiver")


def row(method, path, make, raises=None, **names):
    return pytest.param(make, raises, names, id="%s: %s" % (method, path))


# -- the main menu -----------------------------------------------------------

def menu(env):
    return env.session.open(env.L.VexiloLauncher)


def construct_menu(env):
    return lambda: env.L.VexiloLauncher(env.session)


def build_skin(env):
    screen = env.L.VexiloLauncher(env.session)

    def call():
        screen.pos = []
        screen.buildSkin()
    return call


def menu_call(name, *args, current=0):
    def make(env):
        screen = menu(env)
        screen.current = current
        return lambda: getattr(screen, name)(*args)
    return make


def unlaid_active_box(env):
    return env.L.VexiloLauncher(env.session).activeBox


def active_box_without(item):
    def make(env):
        screen = menu(env)
        del screen[item]
        return screen.activeBox
    return make


def tmp_dir_call(method, exists):
    """The method called with /tmp/.Vexilo present or missing."""
    def make(env):
        screen = menu(env)

        def call():
            if os.path.isdir(TMP_DIR):
                os.rmdir(TMP_DIR)
            if exists:
                os.mkdir(TMP_DIR)
            getattr(screen, method)()
        return call
    return make


def del_tmp(exists):
    return tmp_dir_call("_VexiloLauncher__delTmp", exists)


def check_tmp(exists):
    return tmp_dir_call("checkTmp", exists)


def shutil_failing(env):
    call = del_tmp(True)(env)
    sys.modules["shutil"] = SimpleNamespace(rmtree=failing)
    return call


def shutil_missing(env):
    call = del_tmp(True)(env)
    sys.modules["shutil"] = None
    return call


def open_section(current):
    def make(env):
        screen = menu(env)
        screen.current = current

        def call():
            screen.ok()
            env.session.current.close()
        return call
    return make


def failing_section(env):
    screen = menu(env)
    screen.list[0] = ("Live TV", "&#xe30c;", failing)
    return screen.ok


def menu_exit(env):
    return lambda: menu(env).exit()


def covered(open_screen):
    def make(env):
        screen = open_screen(env)
        menu(env)
        return screen.exit
    return make


class Unequal:
    def __eq__(self, other):
        raise HostFailure("from the receiver")


KEYS = ("keyRight", "keyLeft", "keyDown", "keyUp")

MENU = [
    row("VexiloLauncher.__init__", "constructed", construct_menu),
    row("VexiloLauncher.__init__", "isHD raises", construct_menu, HOST, isHD=failing),
    row("VexiloLauncher.__init__", "Screen.__init__ raises", construct_menu, HOST, Screen=BrokenScreen),
    row("VexiloLauncher.__init__", "ActionMap raises", construct_menu, HOST, ActionMap=failing),
    row("VexiloLauncher.__init__", "a section's name deleted", construct_menu, NameError, VexiloVod=DELETE),
    row("VexiloLauncher.buildSkin", "built", build_skin),
    row("VexiloLauncher.buildSkin", "without the audio entry", build_skin, SONARO=False),
    row("VexiloLauncher.buildSkin", "Label raises", build_skin, HOST, Label=failing),
    row("VexiloLauncher.buildSkin", "Ver cannot be formatted", build_skin, HOST, Ver=BrokenText()),
    row("VexiloLauncher.buildSkin", "SONARO deleted", build_skin, NameError, SONARO=DELETE),
    row("VexiloLauncher.activeBox", "entry 0 selected", menu_call("activeBox")),
    row("VexiloLauncher.activeBox", "nothing selected", menu_call("activeBox", current=99)),
    row("VexiloLauncher.activeBox", "not laid out", unlaid_active_box, AttributeError),
    row("VexiloLauncher.activeBox", "entry_3 missing", active_box_without("entry_3"), KeyError),
    row("VexiloLauncher.activeBox", "label_3 missing", active_box_without("label_3"), KeyError),
    row("VexiloLauncher.activeBox", "icon_3 missing", active_box_without("icon_3"), KeyError),
    row("VexiloLauncher.activeBox", "ePoint raises", menu_call("activeBox"), HOST, ePoint=failing),
    row("VexiloLauncher.activeBox", "eSize raises", menu_call("activeBox"), HOST, eSize=failing),
    row("VexiloLauncher.activeBox", "parseColor raises", menu_call("activeBox"), HOST, parseColor=failing),
    row("VexiloLauncher.activeBox", "isHD raises", menu_call("activeBox"), HOST, isHD=failing),
    row("VexiloLauncher.activeBox", "ePoint deleted", menu_call("activeBox"), NameError, ePoint=DELETE),
    row("VexiloLauncher.checkTmp", "directory missing", check_tmp(False)),
    row("VexiloLauncher.checkTmp", "directory present", check_tmp(True)),
    row("VexiloLauncher.checkTmp", "makedirs fails", check_tmp(False), os=SimpleNamespace()),
    row("VexiloLauncher.checkTmp", "fileExists raises", check_tmp(False), HOST, fileExists=failing),
    row("VexiloLauncher.__delTmp", "directory present", del_tmp(True)),
    row("VexiloLauncher.__delTmp", "directory missing", del_tmp(False)),
    row("VexiloLauncher.__delTmp", "rmtree fails", shutil_failing),
    row("VexiloLauncher.__delTmp", "shutil cannot be imported", shutil_missing, ImportError),
    row("VexiloLauncher.__delTmp", "fileExists raises", del_tmp(True), HOST, fileExists=failing),
    row("VexiloLauncher.ok", "opens a section", open_section(0)),
    row("VexiloLauncher.ok", "opens the settings", open_section(6)),
    row("VexiloLauncher.ok", "the section raises", failing_section, HOST),
    row("VexiloLauncher.ok", "current outside the list", menu_call("ok", current=99), IndexError),
] + [
    row("VexiloLauncher." + key, "moved", menu_call(key)) for key in KEYS
] + [
    row("VexiloLauncher." + key, "parseColor raises", menu_call(key), HOST, parseColor=failing) for key in KEYS
] + [
    row("VexiloLauncher.move", "forward", menu_call("move", 2, "forward")),
    row("VexiloLauncher.move", "backwards", menu_call("move", 1, "backwards")),
    row("VexiloLauncher.move", "step not a number", menu_call("move", "x", "forward"), TypeError),
    row("VexiloLauncher.move", "direction compare raises", menu_call("move", 1, Unequal()), HOST),
    row("VexiloLauncher.move", "the redraw raises", menu_call("move", 1, "forward"), HOST, eSize=failing),
    row("VexiloLauncher.exit", "closed", menu_exit),
    row("VexiloLauncher.exit", "not the active screen", covered(menu), RuntimeError),
]


# -- the account screen ------------------------------------------------------

def account(env):
    """The account screen, open, its chain run once."""
    return env.session.open(env.L.AccountInfo)


def construct_account(env):
    return lambda: env.L.AccountInfo(env.session)


def selected_portal(entry):
    def make(env):
        from Plugins.Extensions.Vexilo.commons.commons import conf

        conf.portals[conf.portal.value] = entry(env)
        return construct_account(env)
    return make


def call_api(*message, url=None):
    def make(env):
        screen = account(env)
        address = url or env.portal.base_url + "/portal.php?type=stb&action=handshake&token=&mac=" + MAC
        replies = []

        def call():
            screen.callApi(address, replies.append, *message)
            replies.clear()
        return call
    return make


def account_call(name, *args, closed=False, **attributes):
    """One call of the method on the open (or closed) account screen; the
    chain it starts runs to its end at once."""
    def make(env):
        screen = account(env)
        for attribute, value in attributes.items():
            setattr(screen, attribute, value)
        if closed:
            screen.exit()
        return lambda: getattr(screen, name)(*args)
    return make


def account_without(item, name, *args):
    def make(env):
        screen = account(env)
        del screen[item]
        return lambda: getattr(screen, name)(*args)
    return make


def account_exit(env):
    return lambda: account(env).exit()


def reply(js):
    return json.dumps({"js": js}).encode()


class Unspeakable:
    def getErrorMessage(self):
        raise HostFailure("from the receiver")


ACCOUNT = [
    row("AccountInfo.__init__", "constructed", construct_account),
    row("AccountInfo.__init__", "MAC cannot be read",
        selected_portal(lambda env: EveryOtherRead(env.portal.portal_text()))),
    row("AccountInfo.__init__", "no such portal", selected_portal(lambda env: None), AttributeError),
    row("AccountInfo.__init__", "readFromFile raises", construct_account, HOST, readFromFile=failing),
    row("AccountInfo.__init__", "Label raises", construct_account, HOST, Label=failing),
    row("AccountInfo.__init__", "HEADERS deleted", construct_account, NameError, HEADERS=DELETE),
    row("AccountInfo.callApi", "reply", call_api()),
    row("AccountInfo.callApi", "reply, own message", call_api("Working....")),
    row("AccountInfo.callApi", "refused connection", call_api(url="http://127.0.0.1:1/")),
    row("AccountInfo.callApi", "getPage raises", call_api(), HOST, getPage=failing),
    row("AccountInfo.callApi", "address not text", call_api(url=b"http://127.0.0.1:1/"), AttributeError),
    row("AccountInfo.callApi", "message label missing",
        account_without("message", "callApi", "http://x", print), KeyError),
    row("AccountInfo.errorCall", "no error", account_call("errorCall")),
    row("AccountInfo.errorCall", "closed cleanly", account_call("errorCall", Failure(ConnectionDone()))),
    row("AccountInfo.errorCall", "DNS lookup failed", account_call("errorCall", Failure(DNSLookupError("portal")))),
    row("AccountInfo.errorCall", "logged", account_call("errorCall", Failure(ValueError("odd")))),
    row("AccountInfo.errorCall", "screen closed", account_call("errorCall", Failure(ValueError("odd")), closed=True)),
    row("AccountInfo.errorCall", "getErrorMessage raises", account_call("errorCall", Unspeakable()), HOST),
    row("AccountInfo.errorCall", "log raises",
        account_call("errorCall", Failure(ValueError("odd"))), HOST, log=failing),
    row("AccountInfo.getToken", "whole chain", account_call("getToken")),
    row("AccountInfo.getToken", "invalid MAC", account_call("getToken", mac="00-1A-79-00-00-01")),
    row("AccountInfo.getToken", "no MAC", account_call("getToken", mac=None)),
    row("AccountInfo.getToken", "invalid host", account_call("getToken", host="http://")),
    row("AccountInfo.getToken", "re deleted", account_call("getToken"), NameError, re=DELETE),
    row("AccountInfo.getToken", "getPage raises", account_call("getToken"), HOST, getPage=failing),
    row("AccountInfo.parseToken", "token, next requests", account_call("parseToken", reply({"token": "T0"}))),
    row("AccountInfo.parseToken", "no token", account_call("parseToken", reply({}))),
    row("AccountInfo.parseToken", "not JSON", account_call("parseToken", b"<html>")),
    row("AccountInfo.parseToken", "screen closed", account_call("parseToken", reply({"token": "T0"}), closed=True)),
    row("AccountInfo.parseToken", "not UTF-8", account_call("parseToken", b"\xff"), UnicodeDecodeError),
    row("AccountInfo.emptyCall", "next request", account_call("emptyCall", b"{}")),
    row("AccountInfo.emptyCall", "not JSON", account_call("emptyCall", b"<html>")),
    row("AccountInfo.emptyCall", "not UTF-8", account_call("emptyCall", b"\xff"), UnicodeDecodeError),
    row("AccountInfo.checkIFvalide", "expiry shown", account_call("checkIFvalide", reply({"phone": "2027-01-01"}))),
    row("AccountInfo.checkIFvalide", "expiry null", account_call("checkIFvalide", reply({"phone": None}))),
    row("AccountInfo.checkIFvalide", "no expiry", account_call("checkIFvalide", reply({}))),
    row("AccountInfo.checkIFvalide", "screen closed", account_call("checkIFvalide", b"{}", closed=True)),
    row("AccountInfo.checkIFvalide", "not UTF-8", account_call("checkIFvalide", b"\xff"), UnicodeDecodeError),
    row("AccountInfo.checkIFvalide", "json deleted", account_call("checkIFvalide", b"{}"), None, json=DELETE),
    row("AccountInfo.exit", "closed", account_exit),
    row("AccountInfo.exit", "not the active screen", covered(account), RuntimeError),
]


# -- the channel-audio screen ------------------------------------------------

def sonaro(env):
    """The channel-audio screen, open, with recorders for the process runner
    and the token reload."""
    screen = env.session.open(env.L.VexiloSonaro)
    calls = {}

    def run(cmd, path, mode):
        calls["run"] = (cmd, path, mode)

    def reload_token(callback=None):
        calls["reload"] = callback
    screen.runCmdAndSaveProcessIdToFile = run
    screen.reloadToken = reload_token
    return screen


def construct_sonaro(env):
    return lambda: env.L.VexiloSonaro(env.session)


def sonaro_call(name, *args):
    def make(env):
        screen = sonaro(env)
        return lambda: getattr(screen, name)(*args)
    return make


def without_setting(name):
    def make(env):
        from Components.config import config

        del config.plugins.Sonaro.content[name]
        return sonaro_call("startSonaro", "http://127.0.0.1:1/a")(env)
    return make


def runner_failing(env):
    screen = sonaro(env)
    screen.runCmdAndSaveProcessIdToFile = failing
    return lambda: screen.startSonaro("http://127.0.0.1:1/a")


def channel(cmd):
    return reply({"id": "101", "cmd": cmd})


SONARO = [
    row("VexiloSonaro.__init__", "constructed", construct_sonaro),
    row("VexiloSonaro.__init__", "without ALSA output", construct_sonaro, HAVE_EALSA=False),
    row("VexiloSonaro.__init__", "eAlsaOutput deleted", construct_sonaro, NameError, eAlsaOutput=DELETE),
    row("VexiloSonaro.__init__", "Vexilo.__init__ raises", construct_sonaro, HOST, Vexilo=BrokenScreen),
    row("VexiloSonaro.__init__", "ActionMap raises", construct_sonaro, HOST, ActionMap=failing),
    row("VexiloSonaro.__init__", "eConsoleAppContainer raises", construct_sonaro, HOST, eConsoleAppContainer=failing),
    row("VexiloSonaro.playURL", "player started", sonaro_call("playURL", channel("ffmpeg http://127.0.0.1:1/s.wav"))),
    row("VexiloSonaro.playURL", "not a web address", sonaro_call("playURL", channel("ffmpeg rtmp://127.0.0.1/s"))),
    row("VexiloSonaro.playURL", "not JSON, token reloaded", sonaro_call("playURL", b"<html>")),
    row("VexiloSonaro.playURL", "no cmd", sonaro_call("playURL", reply({})), KeyError),
    row("VexiloSonaro.playURL", "not bytes", sonaro_call("playURL", "{}"), AttributeError),
    row("VexiloSonaro.playURL", "not UTF-8", sonaro_call("playURL", b"\xff"), UnicodeDecodeError),
    row("VexiloSonaro.playURL", "log raises", sonaro_call("playURL", b"<html>"), HOST, log=failing),
    row("VexiloSonaro.playURL", "json deleted", sonaro_call("playURL", b"{}"), NameError, json=DELETE),
    row("VexiloSonaro.startSonaro", "started", sonaro_call("startSonaro", "http://127.0.0.1:1/a")),
    row("VexiloSonaro.startSonaro", "not a web address", sonaro_call("startSonaro", "rtmp://127.0.0.1/a")),
    row("VexiloSonaro.startSonaro", "sync setting removed", without_setting("sync"), AttributeError),
    row("VexiloSonaro.startSonaro", "volLevel setting removed", without_setting("volLevel"), AttributeError),
    row("VexiloSonaro.startSonaro", "the runner raises", runner_failing, HOST),
    row("VexiloSonaro.startSonaro", "config deleted", sonaro_call("startSonaro", "http://127.0.0.1:1/a"),
        NameError, config=DELETE),
]


def growth(call):
    """The growth of the total reference count over each of ROUNDS runs of
    CALLS calls, after WARMUP calls."""
    gc.freeze()  # what exists now is never garbage: collections skip it
    for _ in range(WARMUP):
        call()
    gc.collect()
    deltas = []
    for _ in range(ROUNDS):
        before = sys.gettotalrefcount()
        for _ in range(CALLS):
            call()
        gc.collect()
        deltas.append(sys.gettotalrefcount() - before)
    return deltas


@pytest.mark.parametrize("make, raises, names", MENU + ACCOUNT + SONARO)
def test_reference_count_stays_flat(env, make, raises, names):
    call = make(env)
    for name, value in names.items():
        if value is DELETE:
            delattr(env.L, name)
        else:
            setattr(env.L, name, value)

    if raises is None:
        call()
        once = call
    else:
        kind, text = raises if isinstance(raises, tuple) else (raises, None)
        with pytest.raises(kind, match=text):
            call()

        def once():
            try:
                call()
            except kind:
                pass

    deltas = growth(once)
    assert settled(deltas) < LIMIT, "total reference count grew by %s over %d calls" % (deltas, CALLS)
