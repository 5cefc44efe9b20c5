# SPDX-License-Identifier: GPL-2.0-or-later
"""How soon the live view shows a change: in headless Chromium, the time
from a click on the remote to the new picture of the receiver's screen
shown in the page (the key sent, pressed, the screen drawn, the event
pushed, the picture fetched and decoded), over RUNS presses of right and
left on the main menu.

    /usr/bin/python3 bench/main_command/latency.py [RUNS]"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "main_command"))
import browser  # noqa: E402  (the tests' WebDriver client)

# Clicks a remote key and resolves with the milliseconds until the page
# shows a newer picture than before the click.
PRESS = """
const done = arguments[arguments.length - 1];
const img = document.getElementById("screen");
const before = Number(img.dataset.version);
const start = performance.now();
new MutationObserver((_, observer) => {
  if (Number(img.dataset.version) > before) { observer.disconnect(); done(performance.now() - start); }
}).observe(img, {attributes: true, attributeFilter: ["data-version"]});
document.querySelector("[data-key=" + arguments[0] + "]").click();
"""


def main(argv):
    runs = int(argv[1]) if len(argv) > 1 else 20
    if browser.missing():
        raise SystemExit("%s (bash tools/setup.sh browser installs it)" % browser.missing())
    with tempfile.TemporaryDirectory() as work:
        printed = os.path.join(work, "printed.txt")
        with open(printed, "w") as out:
            run = subprocess.Popen(["bash", "tools/run.sh", "--port", "0", "--view-port", "0", "--out", work,
                                    "--keys", "wait:600"], cwd=ROOT, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        b = None
        try:
            while "[00] start" not in open(printed).read():
                if run.poll() is not None:
                    raise SystemExit(open(printed).read())
                time.sleep(0.1)
            url = re.search(r"Live view: (\S+)", open(printed).read()).group(1)
            b = browser.Browser(work)
            b.open(url)
            while not b.run("return Number(document.getElementById('screen').dataset.version)"):
                time.sleep(0.05)
            times = []
            for i in range(runs):
                times.append(b.run_async(PRESS, "right" if i % 2 == 0 else "left"))
                time.sleep(0.2)
        finally:
            if b is not None:
                b.close()
            os.killpg(run.pid, 15)
            run.wait()
    print("Key to picture in the page, %d presses (load average %.1f): median %.0f ms, best %.0f ms, worst %.0f ms"
          % (runs, os.getloadavg()[0], statistics.median(times), min(times), max(times)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
