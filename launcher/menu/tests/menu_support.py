"""Helpers of the main menu's tests."""
import os
import shutil

TMP_DIR = "/tmp/.Vexilo"


def remove_tmp_dir():
    if os.path.islink(TMP_DIR) or os.path.isfile(TMP_DIR):
        os.unlink(TMP_DIR)
    elif os.path.isdir(TMP_DIR):
        shutil.rmtree(TMP_DIR)


def boot_menu(hd=True, sonaro="present"):
    """Boots the receiver, imports the extension and opens the menu."""
    import receiver

    rx = receiver.boot(hd=hd, sonaro=sonaro)
    import Launcher

    return rx, Launcher, rx.session.open(Launcher.VexiloLauncher)
