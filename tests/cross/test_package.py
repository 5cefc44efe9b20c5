"""The receivers' package: an ar archive in the .ipk layout, its control file
and its two files, each built for the package's architecture."""
import stat
import struct
import subprocess

import pytest

PLUGIN = "usr/lib/enigma2/python/Plugins/Extensions/Vexilo"
FILES = {"usr/bin/aurivox": 0o755, f"{PLUGIN}/Launcher.so": 0o644}
DEPENDS = {"python3-twisted-web", "gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good"}


def test_members_in_order(target, unpacked):
    members = subprocess.run(["ar", "t", str(target.package)], capture_output=True, text=True,
                             check=True, timeout=60).stdout.split()
    assert members == ["debian-binary", "control.tar.gz", "data.tar.gz"]
    assert (unpacked / "debian-binary").read_bytes() == b"2.0\n"
    assert [p.name for p in (unpacked / "control").iterdir()] == ["control"]


def control_fields(package):
    """The control file as Debian's own tool reads it."""
    text = subprocess.run(["dpkg-deb", "--field", str(package)], capture_output=True, text=True,
                          check=True, timeout=60).stdout
    fields = {}
    for line in text.splitlines():
        if line.startswith(" "):
            fields[name] += "\n" + line.strip()
        else:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def test_control_fields(target):
    fields = control_fields(target.package)
    assert fields["Package"] == "enigma2-plugin-extensions-vexilo-native"
    assert fields["Architecture"] == target.arch.package_arch
    assert fields["Version"][0].isdigit()
    assert {d.strip() for d in fields["Depends"].split(",")} == DEPENDS
    assert fields["Maintainer"]
    summary, *long_description = fields["Description"].splitlines()
    assert summary and long_description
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
