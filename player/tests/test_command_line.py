# SPDX-License-Identifier: GPL-2.0-or-later
import os
import re
from pathlib import Path

import pytest

import aurivox_harness as h

README = Path(__file__).resolve().parents[1] / "README.md"
AUDIO_SET_MUTE = (ord("o") << 8) | 6  # _IO('o', 6)
OPEN_FLAGS = os.O_RDWR | os.O_CLOEXEC

NOT_CREATED = b"Not all elements could be created.\n"
NOT_STARTED = b"Unable to set the pipeline to the playing state.\n"


def readme_presets():
    """(option, volume, address) rows of the preset table in the README."""
    rows = re.findall(r"^\| `(-\w+)` \| ([\d.]+) \| (\S+) \|$", README.read_text(), re.M)
    return [(name, float(volume), address) for name, volume, address in rows]


PRESETS = {name: address for name, _, address in readme_presets()}


@pytest.mark.parametrize("args, device_calls, stderr, gst_started", [
    (["Mute"], [f"open {OPEN_FLAGS:x}", f"ioctl {AUDIO_SET_MUTE:x} 1"], b"", False),
    (["Unmute"], [f"open {OPEN_FLAGS:x}", f"ioctl {AUDIO_SET_MUTE:x} 0"], b"", False),
    (["Mute", "Unmute", "fakesink"], [f"open {OPEN_FLAGS:x}", f"ioctl {AUDIO_SET_MUTE:x} 1"],
     b"", False),
    # Lower case is the address form with URI "mute" and no sink.
    (["mute"], [], NOT_CREATED, True),
    (["unmute", "Mute"], [], NOT_CREATED, True),
])
def test_mute_control(args, device_calls, stderr, gst_started, env, tmp_path):
    log = tmp_path / "device.log"
    registry = tmp_path / "registry.bin"
    result = h.run(args, env(LD_PRELOAD=h.DVB_PROBE, DVB_PROBE_LOG=log, GST_REGISTRY=registry))

    assert (result.returncode, result.stdout, result.stderr) == (0, b"", stderr)
    assert (log.read_text().splitlines() if log.exists() else []) == device_calls
    # GStreamer writes its registry when it starts; the mute path never does.
    assert registry.exists() == gst_started


def test_mute_without_device_is_silent(env):
    for command in ("Mute", "Unmute"):
        result = h.run([command], env())
        assert (result.returncode, result.stdout, result.stderr) == (0, b"", b"")


@pytest.mark.parametrize("args, request_to, stdout, stderr", [
    (["-bs10", "fakesink"], PRESETS["-bs10"], None, b""),
    # No preset "-bs11": the scan goes on to the sink, which ends it in the
    # address form with URI "-bs11".
    (["-bs11", "fakesink"], None, b"", NOT_STARTED),
    (["-BS1", "fakesink"], None, b"", NOT_STARTED),
    # The sink is always argument 2, here the option that did not match.
    (["-zz", "-bs1", "fakesink"], None, b"", NOT_CREATED),
    (["-ys"], None, b"", NOT_CREATED),
    (["-zz", "-qq"], None, b"", b""),
    (["-mt", "fakesink", "-bs1"], PRESETS["-mt"], None, b""),
])
def test_option_scan(args, request_to, stdout, stderr, proxy, env):
    result = h.run(args, env(http_proxy=proxy.url))

    assert result.returncode == 0
    assert proxy.requests == ([request_to] if request_to else [])
    assert result.stderr == stderr
    if stdout is not None:
        assert result.stdout == stdout
    else:
        assert result.stdout.endswith(b"End-Of-Stream reached.\n")


def test_readme_lists_every_preset():
    names = [name for name, _, _ in readme_presets()]
    assert names == ([f"-bs{i}" for i in range(1, 11)] + [f"-en{i}" for i in range(1, 11)]
                     + ["-xt1", "-xt2"] + [f"-mx{i}" for i in range(1, 7)]
                     + ["-bbc", "-itv", "-ys", "-mt"])


# Each preset asks for its own station: the proxy stands in for the station
# and serves a local tone, so nothing leaves the machine.
@pytest.mark.parametrize("name, address", PRESETS.items())
def test_preset_requests_its_station(name, address, proxy, env):
    result = h.run([name, "fakesink"], env(http_proxy=proxy.url))

    assert proxy.requests == [address]
    assert result.stdout.endswith(b"End-Of-Stream reached.\n")
    assert (result.returncode, result.stderr) == (0, b"")
