# SPDX-License-Identifier: GPL-2.0-or-later
import pytest

import aurivox_harness as h

NOT_CREATED = b"Not all elements could be created.\n"
NOT_LINKED = b"Elements could not be linked.\n"
NOT_STARTED = b"Unable to set the pipeline to the playing state.\n"


def no_alsa_device(home):
    (home / ".asoundrc").write_text('pcm.!default { type hw; card "NoSuchCard" }\n')


@pytest.mark.parametrize("sink, prepare_home, expected", [
    pytest.param(["nosuchsink"], None, NOT_CREATED, id="unknown-sink"),
    pytest.param([], None, NOT_CREATED, id="no-sink-name"),
    pytest.param(["audiotestsrc"], None, NOT_LINKED, id="source-as-sink"),
    pytest.param(["filesink"], None, NOT_STARTED, id="filesink-without-location"),
    pytest.param(["alsasink"], no_alsa_device, NOT_STARTED, id="alsasink-without-device"),
])
def test_pipeline_that_cannot_play_reports_one_line(sink, prepare_home, expected, media, env,
                                                    tmp_path):
    if prepare_home:
        prepare_home(tmp_path)
    result = h.run([(media / "tone.wav").as_uri(), *sink], env(HOME=tmp_path))

    assert (result.returncode, result.stdout, result.stderr) == (0, b"", expected)


@pytest.mark.parametrize("name, content", [
    ("missing.wav", None),  # HTTP 404
    ("garbage.wav", b"\x01\x02not audio at all\xff" * 64),
])
def test_stream_error_ends_the_run_silently(name, content, media, http_server, env):
    if content is not None:
        (media / name).write_bytes(content)
    result = h.run([f"{http_server.base}/{name}", "fakesink"], env())

    assert result.returncode == 0
    assert result.stderr == b""
    assert result.stdout.startswith(b"Audio Sync using fakesink\n")
    assert b"End-Of-Stream" not in result.stdout


@pytest.fixture(scope="module")
def registry_without_equalizer(tmp_path_factory):
    folder = tmp_path_factory.mktemp("plugins")
    plugins = folder / "all-but-equalizer"
    h.plugin_folder_without("libgstequalizer.so", plugins)
    return {"GST_PLUGIN_SYSTEM_PATH": plugins, "GST_PLUGIN_SYSTEM_PATH_1_0": plugins,
            "GST_REGISTRY": folder / "registry.bin"}


# The mixer test comes before all others, so even an unknown sink gets it.
@pytest.mark.parametrize("sink", ["fakesink", "nosuchsink"])
def test_missing_equalizer_stops_playback(sink, registry_without_equalizer, media, env):
    result = h.run([(media / "tone.wav").as_uri(), sink], env(**registry_without_equalizer))

    assert (result.returncode, result.stdout, result.stderr) == \
        (0, b"Failed to create mixer\n", b"")


@pytest.mark.parametrize("args, expected_stderr", [
    pytest.param([], b"Usage: aurivox Mute | Unmute | -PRESET SINK | URI SINK [VOLUME]\n",
                 id="no-arguments"),
    pytest.param([""], NOT_CREATED, id="empty-uri"),
    pytest.param(["", ""], NOT_CREATED, id="empty-uri-and-sink"),
    pytest.param(["", "fakesink"], NOT_STARTED, id="empty-uri-real-sink"),
    pytest.param(["{base}/" + "a" * 100_000, "fakesink"], None, id="100kB-uri"),
    pytest.param([b"{base}/\xff\xfe%00\x01 \t\n'\"", "fakesink"], None, id="odd-bytes"),
    pytest.param([b"\xff\x80-", b"\xc3"], NOT_CREATED, id="odd-bytes-everywhere"),
])
def test_odd_command_lines_do_not_crash(args, expected_stderr, http_server, env):
    base = http_server.base
    args = [a.replace(b"{base}", base.encode()) if isinstance(a, bytes) else a.format(base=base)
            for a in args]
    result = h.run(args, env())

    assert result.returncode == 0
    if expected_stderr is not None:
        assert result.stderr == expected_stderr


# GLib refuses volumes outside the element's range (with a warning of its
# own) and the stream plays at the element's default.
@pytest.mark.parametrize("volume", ["nan", "1e308", "-5", "inf"])
def test_out_of_range_volume_does_not_crash(volume, media, env):
    result = h.run([(media / "tone.wav").as_uri(), "fakesink", volume], env())

    assert result.returncode == 0
    assert result.stdout.endswith(b"End-Of-Stream reached.\n")
