# SPDX-License-Identifier: GPL-2.0-or-later
"""Pages that stop reading, or read slowly, cost the run a bounded amount
of memory while the screen keeps changing, and a page that reads again
catches up with the newest picture."""
import pytest

import page_client

STUCK, SLOW = 50, 50
PRESSES = 80            # each changes the picture (the highlight moves)
GROWTH_LIMIT = 20 << 20     # bytes the run's memory may grow by


def resident(pid):
    """The process's resident memory in bytes."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmRSS for %d" % pid)


def press(url, name):
    status, _, text = page_client.ask(url, "POST", "/key", [("Host", page_client.own_host(url)),
                                                            ("Content-Length", str(len(name)))], name.encode())
    assert status == 204, text


@pytest.mark.timeout(300)
def test_pages_that_do_not_read_cost_a_bounded_amount(main_run):
    main_run.start("--keys", "wait:600")
    url = main_run.live_view()
    pid = main_run.process.pid
    press(url, "down")
    press(url, "up")
    before = resident(pid)

    stuck = [page_client.EventStream(url) for _ in range(STUCK)]
    slow = [page_client.EventStream(url) for _ in range(SLOW)]
    try:
        for i in range(PRESSES):
            press(url, "down" if i % 2 == 0 else "up")
            for page in slow:
                page.take(1024)
        grown = resident(pid) - before
        assert grown <= GROWTH_LIMIT, "the run grew by %.1f MB" % (grown / 2 ** 20)

        # a page opened now gets the newest picture at once, and a slow
        # page that reads on gets it too, after missing some
        fresh = page_client.EventStream(url)
        newest = fresh.wait_for("a picture", lambda events: events)[0]
        fresh.close()
        assert newest.get("picture") and newest["version"] >= PRESSES
        slow[0].wait_for("the newest picture", lambda events: any(
            e["version"] == newest["version"] and e.get("picture") for e in events))
    finally:
        for page in stuck + slow:
            page.close()
    assert main_run.process.poll() is None
