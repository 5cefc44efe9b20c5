"""Errors of the receiver reach whoever called into the menu, unchanged."""
import pytest


class HostFailure(Exception):
    pass


def failing(*args, **kwargs):
    raise HostFailure("from the receiver")


class BrokenScreen:
    __init__ = failing


@pytest.mark.parametrize("name, replacement", [
    ("isHD", failing), ("Label", failing), ("Screen", BrokenScreen), ("ActionMap", failing)])
def test_construction_errors_reach_the_opener(rx, launcher, name, replacement):
    setattr(launcher, name, replacement)
    with pytest.raises(HostFailure, match="from the receiver"):
        rx.session.open(launcher.VexiloLauncher)
    assert rx.session.dialogs == []


def test_a_failing_section_reaches_the_ok_caller(rx, launcher):
    screen = rx.session.open(launcher.VexiloLauncher)
    screen.list[0] = ("Live TV", "&#xe30c;", failing)
    with pytest.raises(HostFailure):
        screen.ok()
    assert rx.session.current is screen
    rx.fire("right")
    assert screen.current == 1


def test_a_failing_widget_reaches_the_mover(rx, launcher):
    screen = rx.session.open(launcher.VexiloLauncher)
    launcher.parseColor = failing
    with pytest.raises(HostFailure):
        screen.keyRight()
