# SPDX-License-Identifier: GPL-2.0-or-later
"""One fuzzed call: the screen and module state it runs in, the call, and
what the call may do.

A case is made from its own random.Random, so the seed and the call number
give it back. It says which exception may leave the call (`may_raise`,
None when the method catches nothing), which paths under /tmp and which
player starts it may cause, and an optional check of the screen after it."""
import os

from twisted.internet import defer
from twisted.python.failure import Failure

from expected import (chain_step, encodable, error_of, error_text, highlight, moved, set_tmp_dir,
                      shows, stream_address_of)
from hostile import MARKER, Hostile, Raiser, plain_values, reply, startable, stream_address

# The methods and their parameters after the instance; "=" marks a default.
SIGNATURES = {
    "VexiloLauncher": {"__init__": "session", "buildSkin": "", "activeBox": "", "checkTmp": "",
                       "_VexiloLauncher__delTmp": "", "ok": "", "keyRight": "", "keyLeft": "",
                       "keyDown": "", "keyUp": "", "move": "step, direction", "exit": ""},
    "AccountInfo": {"__init__": "session", "callApi": "url, callback, message='Please wait....'",
                    "errorCall": "error=None", "getToken": "", "parseToken": "data", "emptyCall": "data",
                    "checkIFvalide": "data", "exit": ""},
    "VexiloSonaro": {"__init__": "session", "playURL": "ffmpeg_cmd", "startSonaro": "url"},
}

MOVES_BY = {"keyRight": (1, "forward"), "keyLeft": (1, "backwards"), "keyDown": (3, "forward"),
            "keyUp": (3, "backwards")}
MOVES = tuple(MOVES_BY) + ("move",)

# Module names the methods look up, which a case may delete or replace.
MODULE_NAMES = ["Screen", "ActionMap", "Label", "eSize", "ePoint", "eConsoleAppContainer", "parseColor",
                "fileExists", "isHD", "Ver", "conf", "log", "readFromFile", "Vexilo", "VexiloConfig",
                "VexiloVod", "VexiloSeries", "config", "SONARO", "HAVE_EALSA", "eAlsaOutput", "getPage",
                "re", "json", "os", "PY3", "HEADERS", "AccountInfo", "VexiloSonaro", "VexiloLauncher"]
ITEMS = {"VexiloLauncher": ["entry_1", "label_2", "icon_3", "entry_7", "actions"],
         "AccountInfo": ["message", "mac", "sub_info", "mac_icon", "sub_info_icon", "actions"],
         "VexiloSonaro": ["list", "status", "actions"]}
ATTRIBUTES = {"VexiloLauncher": ["current", "list", "pos", "session", "skin"],
              "AccountInfo": ["host", "mac", "headers", "session"],
              "VexiloSonaro": ["session", "inProgress", "inChannels", "inGeneres"]}


def plain_function(owner, name, params):
    """A Python function with the method's signature and names, to compare
    the interpreter's binding errors with ours."""
    plain = name.replace("_VexiloLauncher", "")
    scope = {}
    exec("def %s(self%s): pass" % (plain, ", " + params if params else ""), scope)
    function = scope[plain]
    function.__qualname__ = "%s.%s" % (owner, plain)
    return function


class Case:
    def __init__(self, target):
        self.target = target          # "Class.method"
        self.parts = [target]
        self.call = None
        self.may_raise = None         # None: anything may escape; else exc -> bool
        self.starts = "none"          # "none", "any", or the exact argv of one start
        self.unstartable = False      # the address cannot reach the system
        self.tmp_dir = ()             # what may happen to /tmp/.Vexilo
        self.pid_file = False
        self.log = False
        self.check = None             # () -> problem text or None
        self.expect_type_error = None

    def note(self, text):
        self.parts.append(text)

    def describe(self):
        return "; ".join(self.parts)


class Maker:
    """Makes cases in the booted receiver with the module imported."""

    def __init__(self, launcher, session_class, scratch, log_path):
        self.L = launcher
        self.log_path = log_path
        self.Session = session_class
        self.scratch = scratch
        self.pages = []
        self.reloads = []
        self.saved = dict(vars(launcher))
        self.headers = dict(launcher.HEADERS)
        self.page_mode = "pending"
        from Plugins.Extensions.Vexilo.Tarnix import Vexilo
        # The browser's token reload would go to the network; record it.
        Vexilo.reloadToken = lambda screen, callback=None: self.reloads.append(callback)
        launcher.getPage = self.get_page
        self.saved["getPage"] = self.get_page
        from Components.config import config
        self.settings = config.plugins.Sonaro
        self.saved_settings = {name: getattr(self.settings, name) for name in ("sync", "volLevel")}
        self.settings.sync.value = "fakesink"
        self.plain = {(owner, name): plain_function(owner, name, params)
                      for owner, methods in SIGNATURES.items() for name, params in methods.items()}

    def get_page(self, url, headers=None):
        self.pages.append(url)
        if self.page_mode == "none":
            return None
        if self.page_mode == "raise":
            raise Hostile("getPage")
        if self.page_mode == "fired":
            return defer.succeed(b'{"js": {"token": "t", "phone": "p"}}')
        return defer.Deferred()

    def restore(self):
        """Puts the module namespace and HEADERS back as imported."""
        ns = vars(self.L)
        for name in [n for n in ns if n not in self.saved]:
            del ns[name]
        ns.update(self.saved)
        self.L.HEADERS.clear()
        self.L.HEADERS.update(self.headers)
        self.page_mode = "pending"
        self.pages.clear()
        self.reloads.clear()
        for name, setting in self.saved_settings.items():
            setattr(self.settings, name, setting)
        self.settings.sync.value = "fakesink"
        self.settings.volLevel.value = "1.0"
        set_tmp_dir(None, self.scratch)
        if os.path.exists(MARKER):
            os.unlink(MARKER)
        if os.path.exists(self.log_path) and os.path.getsize(self.log_path) > 1 << 20:
            os.truncate(self.log_path, 0)

    # -- screens ---------------------------------------------------------
    def open(self, owner):
        session = self.Session()
        return session.open(getattr(self.L, owner))

    def screen(self, rng, owner):
        """A screen of `owner`, usually opened by a session."""
        kind = rng.choices(["open", "bare", "closed"], [85, 10, 5])[0]
        cls = getattr(self.L, owner)
        if kind == "bare":
            return cls.__new__(cls), kind
        screen = self.open(owner)
        if kind == "closed":
            screen.close()
        return screen, kind

    def foreign_self(self, rng):
        choices = ["object", "none", "int", "text", "dict", "Raiser", "menu", "account", "sonaro", "bare-screen"]
        kind = rng.choice(choices)
        if kind in ("menu", "account", "sonaro"):
            owner = {"menu": "VexiloLauncher", "account": "AccountInfo", "sonaro": "VexiloSonaro"}[kind]
            return self.open(owner), kind
        import Screens.Screen
        value = {"object": object(), "none": None, "int": 7, "text": "self", "dict": {}, "Raiser": Raiser(),
                 "bare-screen": Screens.Screen.Screen.__new__(Screens.Screen.Screen)}[kind]
        return value, kind

    # -- environment -------------------------------------------------------
    def spoil(self, rng, case, owner, screen):
        """Now and then: module names deleted or replaced, items or
        attributes of the screen missing or replaced. Returns the names
        touched."""
        touched = set()
        if rng.random() < 0.12:
            for name in rng.sample(MODULE_NAMES, rng.choice([1, 1, 2])):
                if rng.random() < 0.6:
                    vars(self.L).pop(name, None)
                    case.note("module %s deleted" % name)
                else:
                    value, kind = plain_values(rng)
                    setattr(self.L, name, value)
                    case.note("module %s = %s" % (name, kind))
                touched.add(name)
        if isinstance(screen, dict) and rng.random() < 0.1:
            for name in rng.sample(ITEMS[owner], 1):
                if rng.random() < 0.5:
                    screen.pop(name, None)
                    case.note("item %s missing" % name)
                else:
                    value, kind = plain_values(rng)
                    screen[name] = value
                    case.note("item %s = %s" % (name, kind))
                touched.add("item " + name)
        if rng.random() < 0.1:
            name = rng.choice(ATTRIBUTES[owner])
            value, kind = plain_values(rng)
            try:
                if rng.random() < 0.4:
                    delattr(screen, name)
                    case.note("attribute %s deleted" % name)
                else:
                    setattr(screen, name, value)
                    case.note("attribute %s = %s" % (name, kind))
            except AttributeError:
                pass
            touched.add("attribute " + name)
        if rng.random() < 0.05:
            self.page_mode = rng.choice(["none", "raise", "fired"])
            case.note("getPage %s" % self.page_mode)
            touched.add("getPage")
            # A reply that is there at once runs the chain, and errorCall may log.
            case.log = case.log or self.page_mode == "fired"
        if rng.random() < 0.05:
            setting = rng.choice(["sync", "volLevel"])
            del self.settings.content[setting]
            case.note("setting %s missing" % setting)
            touched.add("config")
        return touched

    # -- the cases -------------------------------------------------------
    def make(self, rng):
        kind = rng.choices(["reply", "errorCall", "callApi", "playURL", "startSonaro", "menu", "tmp",
                            "arguments", "foreign"], [24, 10, 7, 18, 9, 14, 6, 6, 6])[0]
        return getattr(self, "case_" + kind)(rng)

    def case_reply(self, rng):
        method = rng.choice(["parseToken", "emptyCall", "checkIFvalide"])
        case = Case("AccountInfo." + method)
        screen, kind = self.screen(rng, "AccountInfo")
        case.note(kind)
        data, described = reply(rng, method)
        case.note(described)
        touched = self.spoil(rng, case, "AccountInfo", screen)
        case.call = lambda: getattr(screen, method)(data)
        if kind == "open" and not touched & {"PY3", "item message"}:
            # Only decoding the reply lies outside the handler's guard.
            decode_error = error_of(lambda: data.decode("utf-8"))
            case.may_raise = lambda e: decode_error is not None and type(e) is type(decode_error)
            if decode_error is None and "getPage" not in touched and "attribute session" not in touched:
                case.check = lambda: chain_step(screen, method)
        return case

    def case_errorCall(self, rng):
        case = Case("AccountInfo.errorCall")
        screen, kind = self.screen(rng, "AccountInfo")
        case.note(kind)
        choice = rng.randrange(4)
        if choice == 0:
            error, described = rng.choice([(None, "None"), (False, "False"), (0, "0"), ("", "''")])
        elif choice == 1:
            error, described = plain_values(rng)
        else:
            text = rng.choice(["Connection was closed cleanly.", "Connection was closed cleanly. ",
                               "x DNS lookup failed: h", "DNS lookup failed", "boom", "", "\ud800",
                               "\u00e9" * 100, "a\0b", "x" * 100000])
            error, described = Failure(RuntimeError(text)), "Failure(%r)" % text[:40]
        case.note(described)
        touched = self.spoil(rng, case, "AccountInfo", screen)
        by_keyword = rng.random() < 0.2
        case.call = lambda: screen.errorCall(error=error) if by_keyword else screen.errorCall(error)
        case.log = True
        if kind == "open" and (isinstance(error, Failure) or (type(error) in (type(None), bool, int, str)
                                                               and not error)) \
                and not touched & {"log", "item message"}:
            text = error.getErrorMessage() if isinstance(error, Failure) else None
            expected = error_text(text) if error else None
            # Logging a text the log file cannot hold is the one failure left.
            unloggable = expected == "Unhandled exception" and not encodable(text)
            case.may_raise = lambda e: unloggable and isinstance(e, UnicodeEncodeError)
            if not unloggable:
                case.check = lambda: shows(screen, expected)
        return case

    def case_callApi(self, rng):
        case = Case("AccountInfo.callApi")
        screen, kind = self.screen(rng, "AccountInfo")
        case.note(kind)
        url, described = rng.choice([("http://h/x", "url"), ("http://h/\ud800", "surrogate url"),
                                     ("http://h/" + "\u00e9" * 1000, "unicode url")] + [plain_values(rng)])
        case.note(described)
        callback = rng.choice([screen, getattr(screen, "parseToken", None), Raiser(), None, repr])
        args = [url, callback]
        if rng.random() < 0.5:
            message, described = rng.choice([("Wait", "message"), plain_values(rng)])
            args.append(message)
            case.note("message " + described)
        self.spoil(rng, case, "AccountInfo", screen)
        case.call = lambda: screen.callApi(*args)
        return case

    def case_playURL(self, rng):
        case = Case("VexiloSonaro.playURL")
        screen, kind = self.screen(rng, "VexiloSonaro")
        case.note(kind)
        data, described = reply(rng, "playURL")
        case.note(described)
        touched = self.spoil(rng, case, "VexiloSonaro", screen)
        case.call = lambda: screen.playURL(data)
        case.starts, case.pid_file, case.log = "any", True, True
        if "PY3" not in touched:
            # The guard catches every ValueError of its body; decoding lies
            # outside it, and so does its own failure path, which logs: a
            # replaced `log` that raises one there lets it go, as in Python.
            decode_error = error_of(lambda: data.decode())
            unguarded_log = "log" in touched
            case.may_raise = lambda e: not isinstance(e, ValueError) or unguarded_log or (
                decode_error is not None and type(e) is type(decode_error))
            if kind == "open" and not touched and decode_error is None:
                url = stream_address_of(data)
                if url is not None and url.startswith("http"):
                    self.expect_start(case, url)
        return case

    def case_startSonaro(self, rng):
        case = Case("VexiloSonaro.startSonaro")
        screen, kind = self.screen(rng, "VexiloSonaro")
        case.note(kind)
        if rng.random() < 0.8:
            url, described = stream_address(rng)
            url = url.replace("ffmpeg ", "")
        else:
            url, described = plain_values(rng)
        case.note(described)
        if rng.random() < 0.2:
            self.settings.volLevel.value = rng.choice(["0.0", "2.0", "0.5"])
            self.settings.sync.value = rng.choice(["alsasink", "autoaudiosink", "fakesink"])
        touched = self.spoil(rng, case, "VexiloSonaro", screen)
        case.call = lambda: screen.startSonaro(url)
        case.starts, case.pid_file = "any", True
        # An address the system cannot be given may be logged as a failure.
        case.log = case.log or (isinstance(url, str) and not startable(url))
        if kind == "open" and not touched and type(url) is str:
            if url.startswith("http"):
                self.expect_start(case, url)
            else:
                case.starts, case.pid_file = "none", False
        return case

    def expect_start(self, case, url):
        case.starts = [url, self.settings.sync.value, self.settings.volLevel.value]
        case.unstartable = not startable(url)

    def case_menu(self, rng):
        method = rng.choice(["__init__", "buildSkin", "activeBox", "ok", "keyRight", "keyLeft", "keyDown",
                             "keyUp", "move", "exit"])
        case = Case("VexiloLauncher." + method)
        screen, kind = self.screen(rng, "VexiloLauncher")
        case.note(kind)
        args = ()
        if method == "move":
            step, described = rng.choice([(1, "1"), (3, "3"), (-1, "-1"), (0, "0")] + [plain_values(rng)])
            direction = rng.choice(["forward", "backwards", "sideways", None])
            args = (step, direction)
            case.note("move(%s, %r)" % (described, direction))
        elif method == "__init__":
            args = (self.Session(),)
        if rng.random() < 0.2:
            value, described = rng.choice([plain_values(rng), (6, "6"), (-7, "-7"), (2 ** 40, "2**40")])
            try:
                screen.current = value
                case.note("current %s" % described)
            except AttributeError:
                pass
        replaced = rng.random() < 0.1 and isinstance(getattr(screen, "list", None), list)
        if replaced:
            screen.list[rng.randrange(len(screen.list))] = plain_values(rng)[0]
            case.note("list entry replaced")
        if rng.random() < 0.2 and isinstance(getattr(screen, "pos", None), list):
            corner = rng.choice([(2 ** 40, 0), (-(2 ** 70), 1), (2 ** 63, -(2 ** 63) - 1), ("x", 0), (1,), None])
            screen.pos[:] = [corner] * len(screen.pos)
            case.note("every pos %r" % (corner,))
        touched = self.spoil(rng, case, "VexiloLauncher", screen)
        case.call = lambda: getattr(screen, method)(*args)
        case.tmp_dir = ("delete",) if method == "exit" else ()
        if kind == "open" and not touched and not replaced and method in MOVES + ("activeBox",):
            step, direction = MOVES_BY.get(method, args[:2] if args else (0, "forward"))
            if type(screen.current) is int and type(step) is int:
                # Integers stay exact: every box is where pos says.
                current = screen.current
                if method != "activeBox":
                    current = moved(current, step, direction, len(screen.list))
                case.check = lambda: highlight(screen, current)
        return case

    def case_tmp(self, rng):
        """The menu's housekeeping, against every state of the folder."""
        method = rng.choice(["checkTmp", "_VexiloLauncher__delTmp"])
        case = Case("VexiloLauncher." + method)
        screen, kind = self.screen(rng, "VexiloLauncher")
        case.note(kind)
        state = rng.choice(["absent", "dir", "full-dir", "file", "link", "dangling-link"])
        case.note("/tmp/.Vexilo " + state)
        touched = self.spoil(rng, case, "VexiloLauncher", screen)
        set_tmp_dir(state, self.scratch)
        case.call = lambda: getattr(screen, method)()
        case.tmp_dir = ("create",) if method == "checkTmp" else ("delete",)
        if not touched & {"fileExists"}:
            case.may_raise = lambda e: False
        return case

    def case_arguments(self, rng):
        owner = rng.choice(list(SIGNATURES))
        name = rng.choice(list(SIGNATURES[owner]))
        case = Case("%s.%s" % (owner, name))
        cls = getattr(self.L, owner)
        screen = cls.__new__(cls)
        args = [plain_values(rng)[0] for _ in range(rng.choice([0, 1, 2, 3, 4, 6]))]
        words = [p.split("=")[0].strip() for p in SIGNATURES[owner][name].split(",") if p.strip()]
        kwargs = {rng.choice(words + ["self", "bogus", "data", "url", "x" * 300]): plain_values(rng)[0]
                  for _ in range(rng.choice([0, 0, 1, 2]))}
        bound = rng.random() < 0.7
        case.note("%s%d positional, keywords %s" % ("bound, " if bound else "unbound, ", len(args),
                                                    sorted(k[:10] for k in kwargs)))
        plain = self.plain[(owner, name)]
        function = getattr(screen, name) if bound else vars(cls)[name]
        reference = (lambda *a, **k: plain(screen, *a, **k)) if bound else plain
        expected = error_of(lambda: reference(*args, **kwargs))
        if isinstance(expected, TypeError):
            case.expect_type_error = str(expected)
            case.may_raise = lambda e: isinstance(e, TypeError)
        case.call = lambda: function(*args, **kwargs)
        case.starts, case.pid_file, case.log = "any", True, True
        case.tmp_dir = ("create", "delete")
        return case

    def case_foreign(self, rng):
        owner = rng.choice(list(SIGNATURES))
        name = rng.choice([n for n in SIGNATURES[owner] if n != "__init__"] + ["__init__"])
        case = Case("%s.%s" % (owner, name))
        this, kind = self.foreign_self(rng)
        case.note("self is %s" % kind)
        count = len([p for p in SIGNATURES[owner][name].split(",") if p.strip() and "=" not in p])
        args = []
        for _ in range(count):
            value, described = rng.choice([plain_values(rng), reply(rng, name), stream_address(rng)])
            args.append(value)
            case.note(described)
        function = vars(getattr(self.L, owner))[name]
        case.call = lambda: function(this, *args)
        case.starts, case.pid_file, case.log = "any", True, True
        case.tmp_dir = ("create", "delete")
        return case
