# SPDX-License-Identifier: GPL-2.0-or-later
import pytest

import aurivox_harness as h
from player.testing.audio_capture import alsa_capture_home, take_peak


# What reaches the default ALSA device is recorded; its peak against the
# tone's own peak is the volume that was applied.
@pytest.mark.parametrize("args, gain", [
    (["{uri}", "alsasink", "1.0"], 1.0),
    (["{uri}", "alsasink", "0.5"], 0.5),
    (["{uri}", "alsasink", "0"], 0.0),
    (["{uri}", "alsasink"], 1.0),
    (["{uri}", "alsasink", "loud"], 0.0),  # not a number reads as 0
    (["-bs1", "alsasink"], 0.7),
    (["-bs2", "alsasink"], 3.0),
    (["-ys", "alsasink"], 0.5),
])
def test_volume_reaches_the_audio_device(args, gain, media, proxy, env, tmp_path):
    capture = alsa_capture_home(tmp_path)
    uri = (media / "tone.wav").as_uri()
    result = h.run([a.format(uri=uri) for a in args], env(HOME=tmp_path, http_proxy=proxy.url))

    assert result.stdout.endswith(b"End-Of-Stream reached.\n")
    assert take_peak(capture) / h.TONE_AMPLITUDE == pytest.approx(gain, abs=0.01)
