"""The extension built for the build machine's Python refuses the
interpreters of other minor versions (Debian's of other releases, unpacked
by tools/cross/foreign-python.sh) before its body runs: with an ImportError
that names both versions, not an undefined symbol or a crash."""
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

FOLDER = Path(os.environ.get("VEXILO_FOREIGN_PYTHON", "build/foreign-python"))
LIB = os.environ.get("VEXILO_LIB", "build/lib")
BUILT_FOR = "%d.%d" % sys.version_info[:2]

# The body's first import; a stand-in records that the body ran.
SCREEN = "open({marker!r}, 'w').close()\nclass Screen: pass\n"


@pytest.mark.parametrize("version", ["3.9", "3.13"])
def test_another_minor_version_is_refused(version, tmp_path):
    (tmp_path / "Screens").mkdir()
    (tmp_path / "Screens" / "__init__.py").write_text("")
    (tmp_path / "Screens" / "Screen.py").write_text(SCREEN.format(marker=str(tmp_path / "body-ran")))
    code = f"import sys; sys.path[:0] = [{str(tmp_path)!r}, {LIB!r}]; import Launcher"
    result = subprocess.run([str(FOLDER / "bin" / f"python{version}"), "-c", code], capture_output=True, text=True, timeout=60)

    assert result.returncode == 1
    assert re.fullmatch(rf"ImportError: Launcher was built for Python {re.escape(BUILT_FOR)} "
                        rf"and cannot be loaded by Python {re.escape(version)}\.\d+",
                        result.stderr.strip().splitlines()[-1]), result.stderr
    assert not (tmp_path / "body-ran").exists()
