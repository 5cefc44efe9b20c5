# SPDX-License-Identifier: GPL-2.0-or-later
"""The plug-in's fixed paths for the tests: the main menu's temporary
folder and the channel-audio player's process id file, and the removal of
the folder."""
import os
import shutil

from Plugins.Extensions.Vexilo.fixed_paths import PID_FILE, TMP_DIR

__all__ = ["PID_FILE", "TMP_DIR", "remove_tmp_dir"]


def remove_tmp_dir():
    """Removes the menu's folder, or the link or file standing in its
    place (a link's target stays)."""
    if os.path.islink(TMP_DIR) or os.path.isfile(TMP_DIR):
        os.unlink(TMP_DIR)
    elif os.path.isdir(TMP_DIR):
        shutil.rmtree(TMP_DIR)
