# SPDX-License-Identifier: GPL-2.0-or-later
import pytest

import aurivox_harness as h


def pytest_collection_modifyitems(items):
    for item in items:
        item.add_marker(pytest.mark.timeout(180))


@pytest.fixture(scope="session")
def registry(tmp_path_factory):
    """One plug-in registry for every run of the session (scanned once)."""
    return tmp_path_factory.mktemp("registry") / "registry.bin"


@pytest.fixture(scope="session")
def media(tmp_path_factory):
    """Test media: tone.wav (0.5 s sine) and av.ogg (one video and two
    audio streams)."""
    folder = tmp_path_factory.mktemp("media")
    h.write_tone(folder / "tone.wav")
    h.write_video_with_two_audio_streams(folder / "av.ogg")
    return folder


@pytest.fixture(scope="session")
def http_server(media):
    server = h.StaticServer(media)
    yield server
    server.close()


@pytest.fixture
def proxy(media):
    """A recording stand-in for the preset stations (see RecordingProxy)."""
    server = h.RecordingProxy((media / "tone.wav").read_bytes())
    yield server
    server.close()


@pytest.fixture
def env(registry):
    """Builds the environment of one run: env(VAR=value, ...)."""
    return lambda **extra: h.player_env(registry, **extra)
