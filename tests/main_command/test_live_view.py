# SPDX-License-Identifier: GPL-2.0-or-later
"""The live view in a real browser (Debian's Chromium, headless): the
page shows the receiver's screen as it changes, its remote and the
keyboard drive the plug-in through the terminal's path, its audio
element plays the channel while it is recorded, and the page is told
when the run ends."""
import signal
import subprocess
import time

import pytest

import browser
import page_client
from main_run import FIRST_CHANNEL, REPO

WAIT = 30   # seconds for the page to show a change

# Inside the boxes of two menu entries (1280x720), clear of their edges,
# icons and titles: Live TV and Account Info.
LIVE_TV, ACCOUNT_INFO = (100, 165), (100, 325)

PIXELS = """
const img = document.getElementById("screen");
const canvas = document.createElement("canvas");
canvas.width = img.naturalWidth;
canvas.height = img.naturalHeight;
const g = canvas.getContext("2d");
g.drawImage(img, 0, 0);
return arguments[0].map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
"""
PAGE = """
const a = document.getElementById("audio");
return {texts: document.getElementById("texts").textContent,
        status: document.getElementById("status").textContent,
        player: document.getElementById("player").textContent,
        portal: document.getElementById("portal-seen").textContent,
        log: document.getElementById("log").textContent,
        player_lines: Array.from(document.querySelectorAll("#log li.player"), li => li.textContent),
        version: Number(document.getElementById("screen").dataset.version),
        paused: a.paused, time: a.currentTime, decoded: a.webkitAudioDecodedByteCount};
"""


@pytest.fixture
def chromium(tmp_path):
    if browser.missing():
        # the test command installs it; a bare ctest run installs it here
        setup = subprocess.run(["bash", str(REPO / "tools" / "setup.sh"), "browser"], capture_output=True,
                               text=True, timeout=900)
        if browser.missing():
            pytest.skip("Chromium cannot be installed here (%s): %s"
                        % (browser.missing(), (setup.stdout + setup.stderr).strip()[-300:]))
    b = browser.Browser(str(tmp_path))
    yield b
    b.close()


def wait_page(b, what, check):
    deadline = time.monotonic() + WAIT
    while True:
        page = b.run(PAGE)
        if check(page):
            return page
        if time.monotonic() > deadline:
            raise AssertionError("the page did not show %s: %r" % (what, page))
        time.sleep(0.05)


def highlighted(b):
    """[Live TV, Account Info]: which box is drawn light (highlighted) in
    the picture the page shows; a box that is neither light nor dark is
    None."""
    return [True if min(p) >= 150 else False if max(p) <= 60 else None
            for p in b.run(PIXELS, [LIVE_TV, ACCOUNT_INFO])]


@pytest.mark.timeout(240)
def test_the_page_follows_and_drives_the_receiver(main_run, chromium):
    main_run.start("--keys", "wait:600")
    chromium.open(main_run.live_view())
    first = wait_page(chromium, "the menu", lambda p: "[Live TV]" in p["texts"] and p["version"] > 0)
    assert highlighted(chromium) == [True, False]

    # the remote moves the highlight, and the picture follows
    chromium.click("[data-key=down]")
    wait_page(chromium, "the highlight moved", lambda p: "[Account Info]" in p["texts"]
              and p["version"] > first["version"])
    assert highlighted(chromium) == [False, True]

    # the keyboard keys of the terminal mode, with the page in focus
    chromium.key("enter")
    wait_page(chromium, "the account screen", lambda p: "MAC : 00:1A:79:00:00:01" in p["texts"])
    # the agents the portal saw: the receiver's getPage sends its own User-Agent
    wait_page(chromium, "what the portal saw", lambda p: p["portal"] == "User-Agent: Twisted PageGetter; "
              "X-User-Agent: Model: MAG250; Link: WiFi")
    chromium.key("escape")
    wait_page(chromium, "the menu again", lambda p: "[Account Info]" in p["texts"])

    # the channel audio screen: the first channel plays, and is heard in the page
    for key, shown in [("right", "[Portals]"), ("right", "[Tarnix-Sonaro]"), ("ok", "Press OK to load the genres"),
                       ("ok", "> News"), ("ok", "> " + FIRST_CHANNEL)]:
        chromium.click("[data-key=%s]" % key)
        wait_page(chromium, shown, lambda p: shown in p["texts"])
    chromium.click("[data-key=ok]")
    playing = wait_page(chromium, "the channel playing",
                        lambda p: p["player"].startswith("Playing: " + FIRST_CHANNEL) and p["time"] > 0.5)
    later = wait_page(chromium, "the audio going on", lambda p: p["decoded"] > playing["decoded"] + 48000)
    assert not later["paused"] and later["time"] > playing["time"]
    assert any(line.startswith("Player started") for line in later["player_lines"]), later["log"]

    chromium.key("g")
    wait_page(chromium, "the player stopped", lambda p: p["player"] == "Stopped: " + FIRST_CHANNEL)

    # the run ends while the page listens and plays: it says so, cleanly
    main_run.process.send_signal(signal.SIGTERM)
    status, output = main_run.finish()
    assert status == 128 + signal.SIGTERM and "Error" not in output, output
    wait_page(chromium, "the end of the run", lambda p: p["status"] == "The run has ended.")


# Requests other than the page's own, each with what it may not see in the
# answer: values the client made up ("marker") are never repeated. Host
# and Origin are this run's unless a row says otherwise; OWN stands for
# this run's address.
OWN = "OWN"
BIG = 100 * 1000 * 1000
GUARD_ROWS = [
    pytest.param("POST", "/key", [], b"down", 204, id="key-from-a-script"),
    pytest.param("POST", "/key", [("Origin", "http://" + OWN)], b"down", 204, id="key-from-the-page"),
    pytest.param("POST", "/key", [("Origin", "http://marker.invalid")], b"down", 403, id="key-from-another-site"),
    pytest.param("POST", "/key", [("Origin", "null")], b"down", 403, id="key-from-a-null-origin"),
    pytest.param("GET", "/events", [("Origin", "http://marker.invalid")], b"", 403, id="events-to-another-site"),
    pytest.param("GET", "/", [("Host", "marker.invalid:1")], b"", 403, id="page-by-a-rebound-name"),
    pytest.param("GET", "/", [("Host", None)], b"", 403, id="page-without-host"),
    pytest.param("POST", "/key", [("Host", OWN), ("Host", "marker.invalid")], b"down", 400, id="two-hosts"),
    pytest.param("POST", "/key", [("Origin", "http://" + OWN), ("Origin", "http://marker.invalid")], b"down", 400,
                 id="two-origins"),
    pytest.param("POST", "/key", [], b"marker<b>", 400, id="not-a-key"),
    pytest.param("POST", "/key", [], b"m" * 300, 413, id="body-past-a-key-name"),
    pytest.param("POST", "/key", [("Content-Length", str(BIG))], None, 413, id="huge-body-refused-on-its-head"),
    pytest.param("POST", "/key", [("Transfer-Encoding", "chunked")], b"4\r\ndown\r\n0\r\n\r\n", 413,
                 id="body-of-unknown-length"),
    pytest.param("GET", "/marker.html", [], b"", 404, id="not-a-file-of-the-page"),
    pytest.param("POST", "/", [], b"", 405, id="a-verb-the-page-does-not-take"),
    pytest.param("HEAD", "/key", [], None, 405, id="a-verb-the-key-does-not-take"),
]


def head(headers, body, url):
    """A row's head lines: OWN made this run's address; Host and the
    body's length added unless the row gives them; a line whose value is
    None left out."""
    host = page_client.own_host(url)
    names = [name for name, _ in headers]
    lines = [] if "Host" in names else [("Host", host)]
    lines += [(name, value.replace(OWN, host)) for name, value in headers if value is not None]
    if body is not None and "Content-Length" not in names and "Transfer-Encoding" not in names:
        lines.append(("Content-Length", str(len(body))))
    return lines


@pytest.mark.timeout(180)
def test_only_the_runs_own_page_is_answered(main_run):
    main_run.start("--keys", "wait:600")
    url = main_run.live_view()
    answers, expected = [], []
    for row in GUARD_ROWS:
        method, path, headers, body, status = row.values
        got, kind, text = page_client.ask(url, method, path, head(headers, body, url), body,
                                          send_body=body is not None)
        answers.append((row.id, got, kind if got >= 400 else None, b"marker" in text))
        expected.append((row.id, status, "text/plain; charset=utf-8" if status >= 400 else None, False))
    assert answers == expected
    assert main_run.process.poll() is None    # none of it ended the run
    main_run.process.send_signal(signal.SIGTERM)
    main_run.finish()
