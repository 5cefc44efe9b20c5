# SPDX-License-Identifier: GPL-2.0-or-later
"""The translation function `_` that the receiver gives every module (its
skin reader passes each skin `text` and `title` through it). No catalogue
is installed, so texts stay as written unless a run installs its own."""
import builtins
import gettext


def install(translate=gettext.gettext):
    builtins._ = translate
