# SPDX-License-Identifier: GPL-2.0-or-later
"""The receivers' package: an ar archive in the .ipk layout, its control file
and its two files, each built for the package's architecture, with nothing
of the build machine in them; its relations as opkg reads them; the feed
that holds it; and the README's measured parts, which show it."""
import gzip
import hashlib
import re
import stat
import struct
import subprocess
import sys

import pytest
from cross_target import REPO

sys.path.insert(0, str(REPO / "tools" / "package"))
import measured  # noqa: E402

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


# One entry of a relation field as opkg parses it (Debian's syntax): a
# package name, then optionally a version constraint in parentheses with one
# of the five operators.
RELATION_ENTRY = re.compile(r"\s*([a-z0-9][a-z0-9.+-]*)(?:\s*\((<<|<=|=|>=|>>)\s*([^\s()]+)\))?\s*")


def relation_entries(value):
    """[(package, "operator version" or None)] of a relation field."""
    entries = []
    for entry in value.split(","):
        match = RELATION_ENTRY.fullmatch(entry)
        assert match, f"opkg does not read {entry!r} as a package and a version constraint"
        name, operator, version = match.groups()
        entries.append((name, f"{operator} {version}" if operator else None))
    return entries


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


def test_relations_as_opkg_reads_them(unpacked):
    # opkg reads a field from its one line; only a Description goes on over
    # the lines after it.
    lines = (unpacked / "control" / "control").read_text().splitlines()
    for previous, line in zip(lines, lines[1:]):
        if line.startswith(" "):
            assert previous.startswith((" ", "Description:")), line
    fields = paragraph_fields("\n".join(lines))
    depends = [name for name, _ in relation_entries(fields["Depends"])]
    recommends = [name for name, _ in relation_entries(fields["Recommends"])]
    # One entry per package (an older opkg's autoremove stumbles over a
    # version range written as two), and none both required and recommended.
    assert len(set(depends)) == len(depends), depends
    assert len(set(recommends)) == len(recommends) and not set(depends) & set(recommends), recommends


# A package's size moves by a few bytes with the time stamps gzip compresses
# in it (8 B between builds years apart).
PACKAGE_SIZE_JITTER = 32


def test_readme_shows_the_built_package(target):
    refresh = ("tools/cross/README.md shows another package: refresh it with "
               "`python3 tools/package/measured.py` after `bash tools/cross/build.sh`")
    text = measured.README.read_text()
    shown = measured.size_rows(measured.block(text, measured.SIZES)).get(target.arch.package_arch)
    built = measured.sizes(target.package)
    assert shown and shown[1:] == built[1:] and abs(shown[0] - built[0]) <= PACKAGE_SIZE_JITTER, \
        f"{refresh} (shown {shown}, built {built})"
    assert measured.block(text, measured.RELATIONS) == measured.relations(target.package), refresh
