# SPDX-License-Identifier: GPL-2.0-or-later
"""The package's relations against what its files need. Depends names the
libraries they are linked with (the C library with the newest glibc symbol
version), the lowest interpreter the extension loads into and the GStreamer
plug-ins every stream needs; Recommends the plug-ins only some kinds of
stream need. The plug-ins are checked by playing: the build machine's
aurivox plays every kind of stream a portal serves into the ALSA sink with
the plug-ins the package names, then without each of them, and the kinds
that fail without each are those tools/package/stream-plugins.txt names."""
import re
import subprocess
import sys
from pathlib import Path

import pytest
from cross_target import REPO
from test_package import control_fields, relation_entries

sys.path.insert(0, str(REPO / "tools" / "package"))
sys.path.insert(0, str(REPO / "player" / "tests"))
import aurivox_harness as h  # noqa: E402
from build_ipk import LIBRARY_PACKAGES, LOADER, package_of_plugin, stream_plugins  # noqa: E402
from radio_server import RadioServer  # noqa: E402

from player.testing.audio_capture import alsa_capture_home, take_peak  # noqa: E402


def tool(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True, timeout=120).stdout


def relation(target, field):
    """{package: [version constraints]} of a relation field of the package."""
    found = {}
    for name, constraint in relation_entries(control_fields(target.package)[field]):
        found.setdefault(name, []).append(constraint)
    return found


@pytest.fixture(scope="module")
def depends(target):
    return relation(target, "Depends")


@pytest.fixture(scope="module")
def recommends(target):
    return relation(target, "Recommends")


def elf_files(unpacked):
    return [p for p in (unpacked / "data").rglob("*") if p.is_file()]


def test_libraries_and_glibc_version(unpacked, depends):
    needed = {soname for path in elf_files(unpacked)
              for soname in re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", tool("readelf", "-d", str(path)))}
    packages = {"libc6" if LOADER.fullmatch(s) else LIBRARY_PACKAGES[s] for s in needed}
    library_entries = {name for name in depends if name in set(LIBRARY_PACKAGES.values())}
    assert library_entries == packages
    newest = max(tuple(map(int, v.split(".")))
                 for path in elf_files(unpacked)
                 for v in re.findall(r"Name: GLIBC_([\d.]+)", tool("readelf", "-V", str(path))))
    assert depends["libc6"] == [">= " + ".".join(map(str, newest))]


def test_interpreter_of_the_extension(depends, recommends):
    # The lowest version once, with no upper bound: the extension is built
    # on that version's stable ABI, which every later 3.x keeps.
    floor = re.search(r"^set\(VEXILO_PYTHON_ABI (\d+\.\d+)\)", (REPO / "CMakeLists.txt").read_text(), re.M)
    assert depends["python3-core"] == [f">= {floor.group(1)}"]
    assert depends["python3-twisted-web"] == [None]
    assert "python3-core" not in recommends


# The kinds of stream a portal serves, as the receivers play them, and the
# file each is made from: files from a web server, and radio streams
# (Ogg/Vorbis, MP3 with ICY metadata) that give no length and cannot seek.
STREAMS = {"wav-file": "tone.wav", "ogg-radio": "tone.ogg", "mp3-file": "tagged.mp3", "mp3-radio": "plain.mp3"}


@pytest.fixture(scope="module")
def streams(tmp_path_factory):
    """({kind: http URL}, the radio server) of 2-second tones over loopback."""
    media = tmp_path_factory.mktemp("streams")
    h.write_tone(media / "tone.wav", seconds=2)
    encoders = {"tone.ogg": ["vorbisenc", "!", "oggmux"],
                "tagged.mp3": ["lamemp3enc", "!", "taginject", "tags=title=Tone", "!", "id3v2mux"],
                "plain.mp3": ["lamemp3enc"]}
    for name, chain in encoders.items():
        subprocess.run(["gst-launch-1.0", "-q", "filesrc", f"location={media / 'tone.wav'}", "!", "wavparse", "!",
                        "audioconvert", "!", *chain, "!", "filesink", f"location={media / name}"],
                       check=True, capture_output=True, timeout=120)
    files = h.StaticServer(media)
    radio = RadioServer({"tone.ogg": ("application/ogg", (media / "tone.ogg").read_bytes()),
                         "plain.mp3": ("audio/mpeg", (media / "plain.mp3").read_bytes())})
    urls = {kind: f"{radio.base if kind.endswith('-radio') else files.base}/{name}" for kind, name in STREAMS.items()}
    yield urls, radio
    files.close()
    radio.close()


def plugin_files(packages):
    """The build machine's plug-in libraries of the receivers' packages."""
    info = tool("gst-inspect-1.0", "coreelements")
    folder = Path(re.search(r"Filename\s+(\S+)", info).group(1)).parent
    files = {}
    for package in packages:
        if package == "gstreamer1.0":
            files[package] = folder / "libgstcoreelements.so"
        elif m := re.fullmatch(r"gstreamer1\.0-plugins-(?:base|good|bad|ugly)-(.+)", package):
            files[package] = folder / f"libgst{m.group(1).replace('-', '_')}.so"
    assert all(f.exists() for f in files.values()), files
    return files


def plays(libraries, url, folder):
    """Whether aurivox plays url to its end into the ALSA sink with only the
    given plug-in libraries."""
    folder.mkdir()
    for library in libraries:
        (folder / library.name).symlink_to(library)
    capture = alsa_capture_home(folder)
    env = h.player_env(folder / "registry.bin", HOME=folder, GST_PLUGIN_SYSTEM_PATH=folder)
    try:
        result = h.run([url, "alsasink"], env, timeout=30)
    except subprocess.TimeoutExpired:
        return False
    return result.stdout.endswith(b"End-Of-Stream reached.\n") and capture.exists() and take_peak(capture) > 0


def test_each_plugin_is_needed_by_the_kinds_of_stream_named(depends, recommends, streams, tmp_path):
    urls, radio = streams
    plugins = plugin_files(depends.keys() | recommends.keys())
    for kind in STREAMS:
        assert plays(plugins.values(), urls[kind], tmp_path / f"all-{kind}"), kind
    assert radio.asked_for_metadata == [False, True]

    # {package: the kinds of stream that fail without it}: every kind for
    # the plug-ins of Depends, the table's kinds for those of Recommends.
    table, kinds = stream_plugins()
    assert kinds == STREAMS.keys()
    expected = {package: set(kinds) for package in plugins if package in depends}
    for name, needs in table.items():
        if needs != kinds:
            expected.setdefault(package_of_plugin(name), set()).update(needs)
    assert expected.keys() == plugins.keys()
    measured = {}
    for package, library in sorted(plugins.items()):
        others = [f for f in plugins.values() if f != library]
        measured[package] = {kind for kind in STREAMS
                             if not plays(others, urls[kind], tmp_path / f"{package}-{kind}")}
    assert measured == expected

    # A feed that has none of the recommended plug-ins but those one kind
    # needs still plays that kind.
    for kind in STREAMS:
        wanted = [f for package, f in plugins.items() if package in depends or kind in expected[package]]
        assert plays(wanted, urls[kind], tmp_path / f"recommended-{kind}"), kind
