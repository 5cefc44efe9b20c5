# SPDX-License-Identifier: GPL-2.0-or-later
"""Helpers shared by the plug-in's screens: layout choice, version,
configuration, logging and reading the plug-in's own files."""
import os

from enigma import getDesktop

from Components.config import ConfigInteger, ConfigSubList, ConfigSubsection, ConfigText, config

Ver = "2.1"

PLUGIN_PATH = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOG_FILE = "/tmp/Vexilo.log"

config.plugins.Vexilo = ConfigSubsection()
conf = config.plugins.Vexilo
conf.portal = ConfigInteger(default=0)   # index of the selected portal in conf.portals
conf.portals = ConfigSubList()           # entries with .portal: "http://host:port/c/mac=..."


def isHD():
    """True on a 1280x720 desktop, False on 1920x1080."""
    return getDesktop(0).size().width() <= 1280


def addPortal(text):
    entry = ConfigSubsection()
    entry.portal = ConfigText(default=text)
    conf.portals.append(entry)
    return entry


def setPortals(texts, selected=0):
    del conf.portals[:]
    for text in texts:
        addPortal(text)
    conf.portal.value = selected


def log(text):
    """Appends one line to the plug-in's log file."""
    with open(LOG_FILE, "a", encoding="utf-8") as f:
        f.write("%s\n" % (text,))


def readFromFile(path):
    """The text of a file given relative to the plug-in's directory.
    A missing or unreadable file raises OSError."""
    with open(os.path.join(PLUGIN_PATH, path.lstrip("/")), encoding="utf-8") as f:
        return f.read()
