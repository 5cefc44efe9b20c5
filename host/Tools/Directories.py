# SPDX-License-Identifier: GPL-2.0-or-later
import os


def fileExists(path, mode="r"):
    """True exactly when the path exists (file, directory or other)."""
    return os.path.exists(path)
