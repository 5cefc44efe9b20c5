"""The plug-in's fixed paths, as the tests name them: the main menu's
temporary folder and the channel-audio player's process id file."""
import os
import shutil

TMP_DIR = "/tmp/.Vexilo"
PID_FILE = "/tmp/.sonaro.pid"


def remove_tmp_dir():
    """Removes the menu's folder, or the link or file standing in its
    place (a link's target stays)."""
    if os.path.islink(TMP_DIR) or os.path.isfile(TMP_DIR):
        os.unlink(TMP_DIR)
    elif os.path.isdir(TMP_DIR):
        shutil.rmtree(TMP_DIR)
