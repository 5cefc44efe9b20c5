# SPDX-License-Identifier: GPL-2.0-or-later
"""Helpers of the main menu's tests."""


def boot_menu(hd=True, sonaro="present"):
    """Boots the receiver, imports the extension and opens the menu."""
    import receiver

    rx = receiver.boot(hd=hd, sonaro=sonaro)
    import Launcher

    return rx, Launcher, rx.session.open(Launcher.VexiloLauncher)
