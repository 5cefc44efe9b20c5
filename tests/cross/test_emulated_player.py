# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver build of aurivox under emulation, with the sysroot's
GStreamer: it plays a file to its end and sends the DVB mute request as the
target's kernel expects it."""
import pytest

STATES = [b"Pipeline state changed from NULL to READY:",
          b"Pipeline state changed from READY to PAUSED:",
          b"Pipeline state changed from PAUSED to PLAYING:"]


def test_plays_a_file_to_its_end(target, tone):
    result = target.emulate([target.build / "bin" / "aurivox", tone.as_uri(), "fakesink"])

    assert result.returncode == 0
    # Every plug-in of the sysroot loaded: GStreamer would warn on stderr.
    assert result.stderr == b""
    lines = result.stdout.splitlines()
    assert lines[0] == b"Audio Sync using fakesink"
    assert b"Link succeeded (type 'audio/x-raw')." in lines
    assert [line for line in lines if line.startswith(b"Pipeline state")] == STATES
    assert lines[-1] == b"End-Of-Stream reached."


@pytest.mark.parametrize("command, value", [("Mute", 1), ("Unmute", 0)])
def test_mute_request_reaches_the_device(target, tmp_path, command, value):
    # The build's stand-in for the DVB device, preloaded into the emulated
    # program, records what reaches "/dev/dvb/adapter0/audio0".
    log = tmp_path / "dvb.log"
    probe = target.build / "player" / "tests" / "dvb_audio_probe.so"
    result = target.emulate([target.build / "bin" / "aurivox", command],
                            guest_env=[f"LD_PRELOAD={probe}", f"DVB_PROBE_LOG={log}"])

    assert (result.returncode, result.stdout, result.stderr) == (0, b"", b"")
    opened, request = log.read_text().splitlines()
    assert opened.startswith("open ")
    assert request == f"ioctl {target.arch.mute_request:x} {value:x}"
