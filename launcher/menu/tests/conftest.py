# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures for the main menu: a receiver of the wanted kind with the menu
open, and a clean /tmp/.Vexilo around every test."""
import pytest

from launcher.testing.fixed_paths import remove_tmp_dir
from menu_support import boot_menu


@pytest.fixture(autouse=True)
def clean_tmp_dir():
    remove_tmp_dir()
    yield
    remove_tmp_dir()


@pytest.fixture
def menu(request):
    """(receiver, module, menu screen) for the `host` marker's variant."""
    marker = request.node.get_closest_marker("host")
    return boot_menu(**(marker.kwargs if marker else {}))
