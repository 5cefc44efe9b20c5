# SPDX-License-Identifier: GPL-2.0-or-later
"""`python3 -m portal`, as the main command starts it."""

import json
import os
import subprocess
import sys
import urllib.request

import pytest

from portal_client import HANDSHAKE, MAC

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def start(*args):
    env = dict(os.environ, PYTHONPATH=ROOT)
    return subprocess.Popen([sys.executable, "-m", "portal", *args],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env=env, cwd="/")


@pytest.fixture
def command():
    started = []

    def run(*args):
        started.append(start(*args))
        return started[-1]
    yield run
    for proc in started:
        proc.terminate()
        proc.wait(10)


def test_serves_the_demo_portal_and_prints_its_address(command):
    proc = command("--port", "0", "--seconds", "0.5")
    first = proc.stdout.readline()
    assert first.startswith("Portal at http://127.0.0.1:")
    base = first.split()[-1]
    account = proc.stdout.readline()
    assert MAC in account and "2027-06-30 23:59:59" in account
    assert account.split()[-1] == f"{base}/c/?mac={MAC}"

    with urllib.request.urlopen(base + HANDSHAKE + MAC, timeout=10) as r:
        assert json.loads(r.read())["js"]["token"]
    with urllib.request.urlopen(base + "/stream/101.wav", timeout=10) as r:
        assert len(r.read()) == 44 + 24000 * 4


@pytest.mark.parametrize("content, words", [
    (None, "cannot read the data file"),
    ("{not json", "cannot read the data file"),
    ('{"accounts": []}', "no accounts"),
    ('{"accounts": [{"mac": "00:1A:79:00:00:01"}], "genres": [],'
     ' "channels": [{"id": 1, "name": "a", "genre": "7", "tone": 440}]}',
     "unknown genre 7"),
    ('{"accounts": [{"mac": "00:1A:79:00:00:01"}], "genres": [{"id": 7, "title": "t"}],'
     ' "channels": [{"id": 1, "name": "a", "genre": 7, "tone": 30000}]}',
     "tone must be"),
])
def test_bad_data_is_reported_in_plain_words(command, tmp_path, content, words):
    data = tmp_path / "portal.json"
    if content is not None:
        data.write_text(content)
    proc = command("--port", "0", "--data", str(data))
    assert proc.wait(20) == 1
    err = proc.stderr.read()
    assert words in err and "Traceback" not in err


def test_a_taken_port_is_reported(command):
    proc = command("--port", "0")
    port = proc.stdout.readline().split(":")[-1].strip()
    second = command("--port", port)
    assert second.wait(20) == 1
    assert "Couldn't listen" in second.stderr.read()
