"""The package's Depends line against what its files need: the libraries
they are linked with, the newest glibc symbol version, the interpreter the
extension is built for, and the GStreamer plug-ins. The plug-ins are checked
by playing: the build machine's aurivox plays every kind of stream a portal
serves into the ALSA sink with the plug-ins Depends names and no others, and
misses each one of them in some stream."""
import re
import subprocess
import sys
from pathlib import Path

import pytest
from cross_target import REPO
from test_package import control_fields

sys.path.insert(0, str(REPO / "tools" / "package"))
sys.path.insert(0, str(REPO / "player" / "tests"))
import aurivox_harness as h  # noqa: E402
from build_ipk import LIBRARY_PACKAGES, LOADER  # noqa: E402
from radio_server import RadioServer  # noqa: E402


def tool(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True, timeout=120).stdout


@pytest.fixture(scope="module")
def depends(target):
    """{package: [version constraints]} of the Depends line."""
    found = {}
    for entry in control_fields(target.package)["Depends"].split(","):
        name, constraint = re.fullmatch(r"\s*([\w.+-]+)(?:\s*\((.+)\))?\s*", entry).groups()
        found.setdefault(name, []).append(constraint)
    return found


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


def test_interpreter_of_the_extension(target, depends):
    include = re.search(r"^VEXILO_PYTHON_INCLUDE:\w+=(.+)$", (target.build / "CMakeCache.txt").read_text(), re.M)
    major, minor = map(int, re.fullmatch(r"python(\d+)\.(\d+)", Path(include.group(1)).name).groups())
    assert sorted(depends["python3-core"]) == sorted([f">= {major}.{minor}", f"<< {major}.{minor + 1}"])
    assert depends["python3-twisted-web"] == [None]


# The kinds of stream a portal serves, as the receivers play them.
STREAMS = ["tone.wav", "tone.ogg", "tagged.mp3", "radio.mp3"]


@pytest.fixture(scope="module")
def streams(tmp_path_factory):
    """{kind: http URL} of 2-second tones over loopback: files from a web
    server, and radio streams (Ogg/Vorbis, MP3 with ICY metadata) that give
    no length and cannot seek."""
    media = tmp_path_factory.mktemp("streams")
    h.write_tone(media / "tone.wav", seconds=2)
    encoders = {"tone.ogg": ["vorbisenc", "!", "oggmux"],
                "tagged.mp3": ["lamemp3enc", "!", "taginject", "tags=title=Tone", "!", "id3v2mux"]}
    for name, chain in encoders.items():
        subprocess.run(["gst-launch-1.0", "-q", "filesrc", f"location={media / 'tone.wav'}", "!", "wavparse", "!",
                        "audioconvert", "!", *chain, "!", "filesink", f"location={media / name}"],
                       check=True, capture_output=True, timeout=120)
    files = h.StaticServer(media)
    radio = RadioServer({"tone.ogg": ("application/ogg", (media / "tone.ogg").read_bytes()),
                         "radio.mp3": ("audio/mpeg", (media / "tagged.mp3").read_bytes())})
    urls = {"tone.wav": f"{files.base}/tone.wav", "tagged.mp3": f"{files.base}/tagged.mp3",
            "tone.ogg": f"{radio.base}/tone.ogg", "radio.mp3": f"{radio.base}/radio.mp3"}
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
    capture = h.alsa_capture_home(folder)
    env = h.player_env(folder / "registry.bin", HOME=folder, GST_PLUGIN_SYSTEM_PATH=folder)
    try:
        result = h.run([url, "alsasink"], env, timeout=30)
    except subprocess.TimeoutExpired:
        return False
    return result.stdout.endswith(b"End-Of-Stream reached.\n") and capture.exists() and h.take_peak(capture) > 0


def test_plugins_play_every_stream_and_each_is_needed(depends, streams, tmp_path):
    urls, radio = streams
    plugins = plugin_files(depends)
    for kind in STREAMS:
        assert plays(plugins.values(), urls[kind], tmp_path / f"all-{kind}"), kind
    assert radio.asked_for_metadata == [False, True]
    # Each named plug-in is missed by some stream.
    unneeded = []
    for package, library in sorted(plugins.items()):
        others = [f for f in plugins.values() if f != library]
        if all(plays(others, urls[kind], tmp_path / f"{package}-{kind}") for kind in STREAMS):
            unneeded.append(package)
    assert unneeded == []
