# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver variants a run can choose: which Sonaro plug-in is
installed, whether `enigma` has eAlsaOutput, whether the skin reader moves
negative positions to 0, and the desktop resolution."""
import importlib.abc
import sys

import enigma
import skin

SONARO_VARIANTS = ("present", "absent", "no-screen", "broken")
SONARO_PACKAGE = "Plugins.Extensions.Sonaro"

# Read by the Sonaro plug-in's module body.
sonaro = "present"

_ALSA = enigma.eAlsaOutput


class _Uninstalled(importlib.abc.MetaPathFinder):
    """Makes a package (and everything in it) impossible to find."""

    def __init__(self, package):
        self.package = package

    def find_spec(self, fullname, path=None, target=None):
        if fullname == self.package or fullname.startswith(self.package + "."):
            raise ModuleNotFoundError("No module named '%s'" % fullname, name=fullname)
        return None


def set_sonaro(variant):
    global sonaro
    if variant not in SONARO_VARIANTS:
        raise ValueError("sonaro must be one of %s, not %r" % (", ".join(SONARO_VARIANTS), variant))
    sys.meta_path[:] = [f for f in sys.meta_path if not isinstance(f, _Uninstalled)]
    for name in [m for m in sys.modules if m == SONARO_PACKAGE or m.startswith(SONARO_PACKAGE + ".")]:
        del sys.modules[name]
        parent, _, child = name.rpartition(".")
        if parent in sys.modules and getattr(sys.modules[parent], child, None) is not None:
            delattr(sys.modules[parent], child)
    if variant == "absent":
        sys.meta_path.insert(0, _Uninstalled(SONARO_PACKAGE))
    sonaro = variant


def set_ealsa(present):
    if present:
        enigma.eAlsaOutput = _ALSA
    elif hasattr(enigma, "eAlsaOutput"):
        del enigma.eAlsaOutput


def set_clamp(clamp):
    skin.clampNegative = bool(clamp)


HD_SIZE, FHD_SIZE = (1280, 720), (1920, 1080)


def set_hd(hd):
    enigma.getDesktop(0).resize(enigma.eSize(*(HD_SIZE if hd else FHD_SIZE)))


def is_hd():
    return enigma.getDesktop(0).size().width() == HD_SIZE[0]
