# SPDX-License-Identifier: GPL-2.0-or-later
"""Options are checked before anything is set up or built: a wrong one
ends bash tools/run.sh with one line naming it and what is wrong, exit
status 2, and neither the package check nor the build runs."""
import subprocess

import pytest

from main_run import REPO
from viewer import options

MAC = "00:1A:79:00:00:01"

REFUSED = [
    (["--bogus"], "unrecognized arguments: --bogus"),
    (["--port", "99999"], "--port 99999: a port is 0"),
    (["--port", "-1"], "--port -1: a port is 0"),
    (["--port", "x"], "--port: invalid int value"),
    (["--view-port", "70000"], "--view-port 70000: a port is 0"),
    (["--out", "/proc/nope"], "--out /proc/nope: the folder cannot be written"),
    (["--wav", "/proc/nope/audio.wav"], "--wav /proc/nope/audio.wav: its folder cannot be written"),
    (["--wav", "{tmp}"], "names a folder, not a file"),
    (["--portal", "http://portal.example/c/?mac=" + MAC, "--mac", "00:1A:79:00:00:02"],
     "--mac 00:1A:79:00:00:02: the portal address already holds a MAC"),
    (["--portal", "http://[::1", "--mac", MAC], "--portal http://[::1: not an address"),
    (["--portal", "http://portal.example:99999/c/", "--mac", MAC], "not an address: Port out of range"),
    (["--portal", "portal.example", "--mac", MAC], "begins with http:// or https://"),
    (["--portal", "http:///c/", "--mac", MAC], "names no host"),
    (["--portal", "http://portal.example:8080/c/"], "needs the box's MAC address"),
    (["--mac", "00:1A:79:00:00"], "--mac 00:1A:79:00:00: not a MAC address"),
    (["--keys", "up,jump"], "--keys up,jump: unknown key 'jump'"),
    (["--keys", "wait:soon"], "wait takes seconds"),
    (["--seconds", "0"], "--seconds 0.0: a stream lasts"),
    (["--sink", "alsasink ! x"], "--sink alsasink ! x: not the name of a GStreamer element"),
    (["--sink", "fakesink", "--wav", "{tmp}/a.wav"], "--sink fakesink: a recording (--wav) plays into its own sink"),
]


@pytest.mark.parametrize("args, said", REFUSED)
def test_refused_before_set_up_and_build(tmp_path, args, said):
    build = tmp_path / "build"
    args = [a.format(tmp=tmp_path) for a in args]
    # started from inside another checkout, the command is still this one
    (tmp_path / "viewer").mkdir()
    (tmp_path / "viewer" / "__init__.py").write_text("raise SystemExit('the viewer of the current folder ran')\n")
    result = subprocess.run(["bash", str(REPO / "tools" / "run.sh"), *args], cwd=tmp_path,
                            env={"PATH": "/usr/bin:/bin", "VEXILO_BUILD_DIR": str(build)},
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    assert result.returncode == 2
    assert result.stdout == ""                       # no package check, no build
    assert result.stderr.count("\n") == 1 and said in result.stderr, result.stderr
    assert not build.exists() and not (tmp_path / "out").exists()


@pytest.mark.parametrize("text", ["00:1a:79:0a:0b:0c", "00-1A-79-0A-0B-0C", "001a.790a.0b0c", "001A790A0B0C"])
def test_mac_forms(text):
    assert options.mac_address(text) == "00:1A:79:0A:0B:0C"


@pytest.mark.parametrize("url, mac, configured", [
    ("http://portal.example:8080/c/", MAC, "http://portal.example:8080/c/?mac=" + MAC),
    ("http://portal.example:8080", MAC, "http://portal.example:8080/c/?mac=" + MAC),
    ("https://[::1]:8080/c", MAC, "https://[::1]:8080/c/?mac=" + MAC),
    ("http://portal.example/c/?mac=" + MAC, None, "http://portal.example/c/?mac=" + MAC),
])
def test_portal_text(url, mac, configured):
    assert options.portal_text(url, mac) == configured


def test_missing_folders_are_made(tmp_path):
    args = options.parse(["--out", str(tmp_path / "a" / "out"), "--wav", str(tmp_path / "b" / "c" / "x.wav")])
    assert (tmp_path / "a" / "out").is_dir() and (tmp_path / "b" / "c").is_dir()
    assert args.wav == str(tmp_path / "b" / "c" / "x.wav")
    assert list((tmp_path / "a" / "out").iterdir()) == []
