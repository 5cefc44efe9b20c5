# SPDX-License-Identifier: GPL-2.0-or-later
"""tools/cross/debian_mirror.py finds the Debian archive in a machine's apt
sources, so that other releases' interpreters come from the same mirror."""
import subprocess
import sys
from pathlib import Path

import pytest

SCRIPT = Path(__file__).resolve().parents[2] / "tools" / "cross" / "debian_mirror.py"
ARCHIVE = "http://archive.invalid/debian"
SECURITY = "http://archive.invalid/debian-security"

DEB822 = f"""Types: deb
URIs: {SECURITY}
Suites: bookworm-security
Components: main

Types: deb-src
URIs: http://sources.invalid/debian
Suites: bookworm

Types: deb
# a comment inside the stanza
URIs: {ARCHIVE}/
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""

CASES = {
    "deb822 after the security stanza": ({"sources.list.d/debian.sources": DEB822}, ARCHIVE),
    "a disabled stanza is passed over": (
        {"sources.list.d/a.sources": "Types: deb\nURIs: http://old.invalid/debian\nSuites: bookworm\nEnabled: no\n",
         "sources.list.d/b.sources": DEB822}, ARCHIVE),
    "one-line format with options": (
        {"sources.list": f"# deb http://old.invalid/debian bookworm main\n"
                         f"deb {SECURITY} bookworm-security main\n"
                         f"deb [arch=amd64 signed-by=/k.gpg] {ARCHIVE} bookworm main\n"}, ARCHIVE),
    "a local mirror on disk": ({"sources.list": "deb file:/srv/mirror/debian trixie main\n"}, "file:/srv/mirror/debian"),
    "a CD is no archive": (
        {"sources.list": "deb cdrom:[Debian 12]/ bookworm main\n", "sources.list.d/x.list": f"deb {ARCHIVE} sid main\n"},
        ARCHIVE),
}


@pytest.mark.parametrize("files, expected", CASES.values(), ids=CASES.keys())
def test_the_archive_is_taken_from_the_sources(files, expected, tmp_path):
    for name, text in files.items():
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_text(text)
    result = subprocess.run([sys.executable, str(SCRIPT), str(tmp_path)], capture_output=True, text=True, timeout=60)
    assert (result.returncode, result.stdout) == (0, expected + "\n"), result.stderr


def test_no_archive_is_one_line_and_status_1(tmp_path):
    (tmp_path / "sources.list").write_text(f"deb {SECURITY} bookworm-security main\n")
    result = subprocess.run([sys.executable, str(SCRIPT), str(tmp_path)], capture_output=True, text=True, timeout=60)
    assert result.returncode == 1
    assert result.stdout == ""
    assert len(result.stderr.splitlines()) == 1 and str(tmp_path) in result.stderr
