# SPDX-License-Identifier: GPL-2.0-or-later
import pytest

from main_run import MainRun


@pytest.fixture
def main_run(tmp_path):
    run = MainRun(tmp_path)
    yield run
    run.close()
