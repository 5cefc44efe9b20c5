"""The receivers' package: an ar archive in the .ipk layout, its control file
and its two files, each built for the package's architecture, with nothing
of the build machine in them; and the feed that holds it."""
import gzip
import hashlib
import re
import stat
import struct
import subprocess

import pytest
from cross_target import REPO

PLUGIN = "usr/lib/enigma2/python/Plugins/Extensions/Vexilo"
FILES = {"usr/bin/aurivox": 0o755, f"{PLUGIN}/Launcher.so": 0o644}


def test_members_in_order(target, unpacked):
    members = subprocess.run(["ar", "t", str(target.package)], capture_output=True, text=True,
                             check=True, timeout=60).stdout.split()
    assert members == ["debian-binary", "control.tar.gz", "data.tar.gz"]
    assert (unpacked / "debian-binary").read_bytes() == b"2.0\n"
    assert [p.name for p in (unpacked / "control").iterdir()] == ["control"]


def paragraph_fields(text):
    """{field: value} of one control paragraph; continuation lines join the
    value with newlines."""
    fields = {}
    for line in text.splitlines():
        if line.startswith(" "):
            fields[name] += "\n" + line.strip()
        else:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def control_fields(package):
    """The control file as Debian's own tool reads it."""
    return paragraph_fields(subprocess.run(["dpkg-deb", "--field", str(package)], capture_output=True,
                                           text=True, check=True, timeout=60).stdout)


def project_version():
    """VERSION-rREVISION from the top CMakeLists.txt."""
    text = (REPO / "CMakeLists.txt").read_text()
    version = re.search(r"^project\(vexilo VERSION ([\d.]+)", text, re.M).group(1)
    revision = re.search(r"^set\(VEXILO_PACKAGE_REVISION (\d+)\)", text, re.M).group(1)
    return f"{version}-r{revision}"


def test_control_fields(target):
    fields = control_fields(target.package)
    assert fields["Package"] == "enigma2-plugin-extensions-vexilo"
    assert fields["Architecture"] == target.arch.package_arch
    assert fields["Version"] == project_version()
    assert re.fullmatch(r".+ <[^@\s]+@[^@\s]+>", fields["Maintainer"])
    for name in ("License", "Section", "Priority", "Source"):
        assert fields[name], name
    summary, *long_description = fields["Description"].splitlines()
    assert "native half" in summary and long_description
    name = f"{fields['Package']}_{fields['Version']}_{fields['Architecture']}.ipk"
    assert target.package.name == name


def test_data_holds_the_two_files(unpacked):
    data = unpacked / "data"
    files = {str(p.relative_to(data)): p for p in data.rglob("*") if not p.is_dir()}
    assert files.keys() == FILES.keys()
    for path, mode in FILES.items():
        info = files[path].lstat()
        assert stat.S_ISREG(info.st_mode) and stat.S_IMODE(info.st_mode) == mode, path
    listing = subprocess.run(["tar", "tvzf", str(unpacked / "data.tar.gz")], capture_output=True,
                             text=True, check=True, timeout=60).stdout.splitlines()
    assert all(line.split()[1] == "root/root" for line in listing), listing


def elf_header(path):
    """(class, data encoding, machine, section names) of an ELF file."""
    blob = path.read_bytes()
    assert blob[:4] == b"\x7fELF", path
    elf_class, encoding = blob[4], blob[5]
    end = "<" if encoding == 1 else ">"
    machine, = struct.unpack_from(end + "H", blob, 18)
    if elf_class == 1:
        shoff, = struct.unpack_from(end + "I", blob, 32)
        shentsize, shnum, shstrndx = struct.unpack_from(end + "HHH", blob, 46)
    else:
        shoff, = struct.unpack_from(end + "Q", blob, 40)
        shentsize, shnum, shstrndx = struct.unpack_from(end + "HHH", blob, 58)

    def section(i):  # (name offset, file offset) of section i
        base = shoff + i * shentsize
        name, = struct.unpack_from(end + "I", blob, base)
        offset, = struct.unpack_from(end + ("I" if elf_class == 1 else "Q"), blob,
                                     base + (16 if elf_class == 1 else 24))
        return name, offset

    strings = section(shstrndx)[1]
    names = {blob[strings + n:blob.index(b"\0", strings + n)].decode() for n, _ in map(section, range(shnum))}
    return elf_class, encoding, machine, names


@pytest.mark.parametrize("path", sorted(FILES))
def test_files_are_stripped_and_built_for_the_architecture(target, unpacked, path):
    elf_class, encoding, machine, sections = elf_header(unpacked / "data" / path)
    assert (elf_class, encoding, machine) == (target.arch.elf_class, 1, target.arch.elf_machine)
    assert ".dynsym" in sections
    assert ".symtab" not in sections and not any(s.startswith(".debug") for s in sections)


def test_nothing_of_the_build_machine_is_shipped(target, unpacked):
    # No library search path (on a receiver it would name a folder of the
    # build machine), and no text naming the build or source folders.
    build_paths = [str(p).encode() for p in (target.build.parent.parent, REPO)]
    shipped = [p for p in (unpacked / "data").rglob("*") if p.is_file()] + [unpacked / "control" / "control"]
    for path in shipped:
        if path.parent.name != "control":
            dynamic = subprocess.run(["readelf", "-d", "-W", str(path)], capture_output=True, text=True,
                                     check=True, timeout=60).stdout
            assert "(NEEDED)" in dynamic and not re.search(r"\((RPATH|RUNPATH)\)", dynamic), path
        blob = path.read_bytes()
        assert not [p for p in build_paths if p in blob], path


def test_feed_index_describes_its_packages(target):
    # What opkg reads from a src/gz feed: Packages.gz, one paragraph per
    # package with its control fields, Filename relative to the feed, Size
    # and the checksums it verifies after downloading.
    index = gzip.decompress((target.feed / "Packages.gz").read_bytes()).decode()
    assert index == (target.feed / "Packages").read_text()
    paragraphs = [paragraph_fields(p) for p in index.strip("\n").split("\n\n")]
    assert sorted(p["Filename"] for p in paragraphs) == sorted(p.name for p in target.feed.glob("*.ipk"))
    for entry in paragraphs:
        package = target.feed / entry.pop("Filename")
        blob = package.read_bytes()
        assert int(entry.pop("Size")) == len(blob)
        assert entry.pop("MD5Sum") == hashlib.md5(blob).hexdigest()
        assert entry.pop("SHA256sum") == hashlib.sha256(blob).hexdigest()
        assert entry == control_fields(package)
