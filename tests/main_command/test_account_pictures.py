# SPDX-License-Identifier: GPL-2.0-or-later
"""Account Info opened from the menu, drawn after the portal answered (or
failed): the MAC and expiry lines hold text only on success, the message
line only on failure, and the failure text is said in plain words."""
import pytest

from main_run import closed_port, light_pixels

# Label regions of the 1280x720 account skin (x, y, width, height).
MAC = (380, 290, 600, 60)
EXPIRY = (380, 370, 600, 60)
MESSAGE = (260, 460, 760, 80)

CASES = {
    "emulator": ([], True, ["MAC : 00:1A:79:00:00:01", "Expire on : 2027-06-30 23:59:59"]),
    "unknown MAC": (["--mac", "00:1A:79:99:99:99"], False, ["Login Failed."]),
    "refused connection": (["--portal", "http://127.0.0.1:{port}/c/", "--mac", "00:1A:79:00:00:01"], False,
                           ["Unhandled exception", "Plug-in log: "]),
}


@pytest.mark.timeout(120)
@pytest.mark.parametrize("case", sorted(CASES))
def test_account_screen_after_the_portal(main_run, case):
    args, success, said = CASES[case]
    args = [a.format(port=closed_port()) for a in args]
    status, output = main_run.run("--hd", *args, "--keys", "down,ok")
    assert status == 0, output
    picture = main_run.picture("02-ok.png")
    for region in (MAC, EXPIRY):
        assert (light_pixels(picture, region) > 200) == success, (case, region)
    assert (light_pixels(picture, MESSAGE) > 100) == (not success), case
    for text in said:
        assert text in output, (case, text)
