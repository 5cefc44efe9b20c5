# SPDX-License-Identifier: GPL-2.0-or-later
"""The screen classes are made as class statements make them, and their
methods behave like plain Python functions."""
import gc
import sys

import pytest

CLASSES = {
    "VexiloLauncher": ["__init__", "buildSkin", "activeBox", "checkTmp", "_VexiloLauncher__delTmp", "ok",
                       "keyRight", "keyLeft", "keyDown", "keyUp", "move", "exit"],
    "AccountInfo": ["__init__", "callApi", "errorCall", "getToken", "parseToken", "emptyCall",
                    "checkIFvalide", "exit"],
    "VexiloSonaro": ["__init__", "playURL", "startSonaro"],
}


# The same signatures as plain Python functions, to compare the errors of
# wrong calls with the interpreter's own.
class VexiloLauncher:
    def move(self, step, direction): pass


class AccountInfo:
    def callApi(self, url, callback, message="Please wait...."): pass
    def errorCall(self, error=None): pass


WRONG_CALLS = [
    ("VexiloLauncher", "move", (), {}),
    ("VexiloLauncher", "move", (1,), {}),
    ("VexiloLauncher", "move", (1, 2, 3), {}),
    ("VexiloLauncher", "move", (1,), {"step": 2}),
    ("VexiloLauncher", "move", (1, 2), {"speed": 3}),
    ("VexiloLauncher", "move", (1, 2, 3), {"speed": 4}),
    ("VexiloLauncher", "move", (1, 2, 3), {"step": 4}),
    ("AccountInfo", "callApi", ("u",), {}),
    ("AccountInfo", "callApi", ("u", "c", "m", "x"), {}),
    ("AccountInfo", "callApi", (), {"message": "m"}),
    ("AccountInfo", "errorCall", (1, 2), {}),
]


def error_of(call):
    with pytest.raises(TypeError) as caught:
        call()
    return str(caught.value)


@pytest.mark.parametrize("owner, name, args, kwargs", WRONG_CALLS)
def test_wrong_calls_raise_the_interpreters_type_error(launcher, owner, name, args, kwargs):
    ours = getattr(getattr(launcher, owner).__new__(getattr(launcher, owner)), name)
    plain = getattr(globals()[owner](), name)
    assert error_of(lambda: ours(*args, **kwargs)) == error_of(lambda: plain(*args, **kwargs))


def test_unbound_call_names_the_instance_parameter(launcher):
    assert error_of(launcher.VexiloLauncher.move) == (
        "VexiloLauncher.move() missing 3 required positional arguments: 'self', 'step', and 'direction'")


@pytest.mark.parametrize("name, methods", CLASSES.items())
def test_class_shape(launcher, name, methods):
    cls = getattr(launcher, name)
    assert cls.__module__ == "Launcher"
    assert cls.__qualname__ == name
    assert [key for key in vars(cls) if not key.startswith("__") or key == "__init__"] == methods
    for stored in methods:
        method = vars(cls)[stored]
        plain = stored.replace("_VexiloLauncher", "")
        assert (method.__name__, method.__qualname__, method.__module__) == (plain, f"{name}.{plain}", "Launcher")


def test_bases(launcher):
    assert launcher.VexiloLauncher.__bases__ == (launcher.Screen,)
    assert launcher.AccountInfo.__bases__ == (launcher.Screen,)
    assert launcher.VexiloSonaro.__mro__.index(launcher.Vexilo) < launcher.VexiloSonaro.__mro__.index(
        launcher.SonaroScreen)


def test_private_method_is_stored_mangled(launcher):
    assert not hasattr(launcher.VexiloLauncher, "__delTmp")
    assert launcher.VexiloLauncher._VexiloLauncher__delTmp.__name__ == "__delTmp"


def test_methods_bind_like_functions(launcher):
    screen = launcher.AccountInfo.__new__(launcher.AccountInfo)
    bound = screen.errorCall
    assert bound.__self__ is screen
    assert bound.__func__ is vars(launcher.AccountInfo)["errorCall"]
    assert bound == screen.errorCall
    assert launcher.AccountInfo.errorCall is vars(launcher.AccountInfo)["errorCall"]


def test_the_class_statement_protocol_of_the_metaclass(rx):
    """A metaclass's __prepare__ gives the namespace, filled in class-body order."""
    import Screens.Screen

    made = []

    class Recording(type):
        @classmethod
        def __prepare__(meta, name, bases):
            made.append(name)
            return {"prepared": True}

        def __new__(meta, name, bases, ns):
            made.append(list(ns))
            return super().__new__(meta, name, bases, ns)

    class RecordedScreen(Screens.Screen.Screen, metaclass=Recording):
        pass

    made.clear()
    Screens.Screen.Screen = RecordedScreen
    import Launcher

    assert type(Launcher.VexiloLauncher) is Recording
    at = made.index("VexiloLauncher")
    assert made[at + 1] == ["prepared", "__module__", "__qualname__"] + CLASSES["VexiloLauncher"]
    assert Launcher.VexiloLauncher.prepared is True


def test_conflicting_metaclasses_fail_the_import(rx):
    from Plugins.Extensions.Sonaro import plugin
    from Plugins.Extensions.Vexilo import Tarnix

    class One(type):
        pass

    class Other(type):
        pass

    Tarnix.Vexilo = One("Vexilo", (Tarnix.Vexilo,), {})
    plugin.SonaroScreen = Other("SonaroScreen", (plugin.SonaroScreen,), {})
    with pytest.raises(TypeError, match="metaclass conflict"):
        import Launcher  # noqa: F401


def test_module_names_are_looked_up_at_every_call(launcher):
    screen = launcher.VexiloLauncher.__new__(launcher.VexiloLauncher)
    screen.pos = []
    launcher.isHD = lambda: True
    assert 'text="VODS"' in screen.buildSkin()
    launcher.isHD = lambda: False
    screen.pos = []
    assert 'text="Video Ondemand"' in screen.buildSkin()
    del launcher.isHD
    with pytest.raises(NameError, match="name 'isHD' is not defined"):
        screen.buildSkin()


def test_failing_calls_keep_no_reference(launcher):
    """Arguments of calls that fail, in binding or in the body, are released."""
    sentinel = object()
    failure = RuntimeError("no picture")

    def broken_is_hd():
        raise failure

    launcher.isHD = broken_is_hd
    screen = launcher.VexiloLauncher.__new__(launcher.VexiloLauncher)
    before = sys.getrefcount(sentinel)
    for _ in range(100):
        with pytest.raises(TypeError):
            screen.move(sentinel)
        with pytest.raises(AttributeError):
            screen.move(sentinel, sentinel)  # no `current` yet
        with pytest.raises(RuntimeError) as caught:
            launcher.VexiloLauncher(sentinel)  # buildSkin asks isHD()
        assert caught.value is failure
    del caught
    gc.collect()
    assert sys.getrefcount(sentinel) == before
