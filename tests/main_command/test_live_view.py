"""The live view in a real browser (Debian's Chromium, headless): the
page shows the receiver's screen as it changes, its remote and the
keyboard drive the plug-in through the terminal's path, its audio
element plays the channel while it is recorded, and the page is told
when the run ends."""
import http.client
import signal
import subprocess
import time
import urllib.parse

import pytest

import browser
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
    assert "Player started" in later["log"]

    chromium.key("g")
    wait_page(chromium, "the player stopped", lambda p: p["player"] == "Stopped: " + FIRST_CHANNEL)

    # the run ends while the page listens and plays: it says so, cleanly
    main_run.process.send_signal(signal.SIGTERM)
    status, output = main_run.finish()
    assert status == 128 + signal.SIGTERM and "Error" not in output, output
    wait_page(chromium, "the end of the run", lambda p: p["status"] == "The run has ended.")


def post_key(address, key, **headers):
    """POSTs a key to the live view; the answer's status."""
    url = urllib.parse.urlsplit(address)
    connection = http.client.HTTPConnection(url.hostname, url.port, timeout=WAIT)
    try:
        connection.putrequest("POST", "/key", skip_host="Host" in headers)
        for name, value in {"Content-Length": str(len(key)), **headers}.items():
            connection.putheader(name, value)
        connection.endheaders(key.encode())
        return connection.getresponse().status
    finally:
        connection.close()


@pytest.mark.timeout(120)
def test_only_the_runs_own_page_is_answered(main_run):
    main_run.start("--keys", "wait:600")
    address = main_run.live_view()
    own = address.rstrip("/")
    port = urllib.parse.urlsplit(address).port
    cases = [
        ({}, 204),                                            # curl, a script
        ({"Origin": own}, 204),                               # the page itself
        ({"Origin": "http://attacker.invalid"}, 403),         # another site in the browser
        ({"Host": "attacker.invalid:%d" % port}, 403),        # a name rebound to the loopback interface
    ]
    assert [post_key(address, "down", **headers) for headers, _ in cases] == [status for _, status in cases]
    main_run.process.send_signal(signal.SIGTERM)
    main_run.finish()
