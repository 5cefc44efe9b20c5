# SPDX-License-Identifier: GPL-2.0-or-later
"""/tmp/.Vexilo: made when the menu first runs, removed when it closes."""
import os
import sys
import types

from launcher.testing.fixed_paths import TMP_DIR
from menu_support import boot_menu


def test_made_at_first_run_and_removed_at_close(menu):
    rx, launcher, screen = menu
    assert os.path.isdir(TMP_DIR)
    open(os.path.join(TMP_DIR, "left-over"), "w").close()
    rx.fire("cancel")
    assert not os.path.exists(TMP_DIR)


def test_an_existing_directory_is_kept_until_close():
    os.mkdir(TMP_DIR)
    open(os.path.join(TMP_DIR, "kept"), "w").close()
    rx, launcher, screen = boot_menu()
    assert os.path.exists(os.path.join(TMP_DIR, "kept"))
    rx.fire("cancel")
    assert not os.path.exists(TMP_DIR)


def test_a_directory_that_cannot_be_made_leaves_the_menu_working():
    import receiver

    rx = receiver.boot()
    import Launcher

    def refuse(path, *args, **kwargs):
        raise PermissionError(13, "Permission denied", path)

    Launcher.os = types.SimpleNamespace(makedirs=refuse)
    screen = rx.session.open(Launcher.VexiloLauncher)
    assert not os.path.exists(TMP_DIR)
    assert rx.fire("right") and screen.current == 1
    assert rx.fire("cancel")


def test_gone_before_close_means_nothing_to_do(menu):
    rx, launcher, screen = menu
    os.rmdir(TMP_DIR)
    sys.modules["shutil"] = None  # any import of it would now fail
    assert rx.fire("cancel")
    assert screen not in rx.session.dialogs


def test_a_failing_import_of_shutil_reaches_the_closer(menu):
    rx, launcher, screen = menu
    sys.modules["shutil"] = None
    rx.fire("cancel")   # on the receiver's main loop: a crash of its GUI
    [crash] = rx.crashes
    assert isinstance(crash.error, ImportError) and "shutil" in str(crash.error)


def test_a_symbolic_link_is_not_followed(tmp_path):
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    (elsewhere / "precious").write_text("keep me")
    os.symlink(elsewhere, TMP_DIR)
    rx, launcher, screen = boot_menu()
    rx.fire("cancel")
    assert (elsewhere / "precious").read_text() == "keep me"
