# SPDX-License-Identifier: GPL-2.0-or-later
"""The plug-in's fixed paths: the main menu's temporary folder and the
channel-audio player's process id file. Every receiver on a machine shares
them; whatever makes, reads or removes them names them from here."""
TMP_DIR = "/tmp/.Vexilo"
PID_FILE = "/tmp/.sonaro.pid"
