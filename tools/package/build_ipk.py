# SPDX-License-Identifier: GPL-2.0-or-later
"""Builds the receivers' package (.ipk) from an install tree and adds it to
that architecture's feed.

    python3 tools/package/build_ipk.py --build BUILD --root STAGE
        --architecture ARCH --strip STRIP --feed DIR

STAGE is what `DESTDIR=STAGE cmake --install BUILD --prefix /usr` installed.
Its files are copied into the package stripped with the target's STRIP. The
control file is BUILD/package/control.in (the template of this folder, with
the version and the lowest interpreter version filled in by CMake) with the
architecture and the relations that the files show. Depends:

- the libraries each ELF file needs (NEEDED), as the receivers' packages
  name them, the C library with the newest glibc symbol version asked for;
- one package per GStreamer plug-in: those of the elements a program that
  links GStreamer creates (element factory names found in the program) and
  those of stream-plugins.txt that every kind of stream needs.

Recommends names the packages of the stream plug-ins that only some kinds
of stream need (stream-plugins.txt).

dpkg-deb writes the archive (owner root, gzip); SOURCE_DATE_EPOCH, or when
that is unset the newest installed file's time, makes it reproducible. The
feed folder DIR keeps the newest package of each name with a Packages index
and Packages.gz, as opkg reads a src/gz feed. Prints the package's path.
"""
import argparse
import gzip
import hashlib
import os
import re
import shutil
import string
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
STREAM_PLUGINS = HERE / "stream-plugins.txt"

# Shared libraries -> the OpenEmbedded packages that hold them (glib-2.0 and
# gstreamer1.0 keep their libraries in one package each).
LIBRARY_PACKAGES = {
    "libc.so.6": "libc6",
    "libm.so.6": "libc6",
    "libstdc++.so.6": "libstdc++6",
    "libgcc_s.so.1": "libgcc1",
    "libglib-2.0.so.0": "libglib-2.0-0",
    "libgobject-2.0.so.0": "libglib-2.0-0",
    "libgstreamer-1.0.so.0": "gstreamer1.0",
}
LOADER = re.compile(r"ld(-linux)?[-\w.]*\.so\.\d+")  # the dynamic loader is glibc's too
GSTREAMER = "libgstreamer-1.0.so.0"
EVERY = "every"  # in stream-plugins.txt: all kinds of stream need the plug-in


def tool(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True, timeout=120).stdout


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def needed(path):
    return re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", tool("readelf", "-d", "-W", str(path)))


def glibc_versions(path):
    """The glibc symbol versions the file asks for, as (major, minor) tuples."""
    found = re.findall(r"Name: GLIBC_(\d+(?:\.\d+)*)\b", tool("readelf", "-V", "-W", str(path)))
    return {tuple(map(int, v.split("."))) for v in found}


def library_packages(files):
    """{package: minimum version or None} for the libraries the files need."""
    packages, newest_glibc = {}, None
    for path in files:
        for soname in needed(path):
            package = "libc6" if LOADER.fullmatch(soname) else LIBRARY_PACKAGES.get(soname)
            if package is None:
                raise SystemExit(f"{path} needs {soname}: name its package in LIBRARY_PACKAGES")
            packages[package] = None
        versions = glibc_versions(path)
        if versions:
            newest_glibc = max(newest_glibc or (0,), max(versions))
    if "libc6" in packages and newest_glibc:
        packages["libc6"] = ".".join(map(str, newest_glibc))
    return packages


def gst_inspect(name):
    """(is an element, plug-in library file, source module) of an element
    factory or plug-in name, from the build machine's GStreamer registry."""
    out = subprocess.run(["gst-inspect-1.0", name], capture_output=True, text=True, timeout=120).stdout
    filename = re.search(r"^\s+Filename\s+(\S+)", out, re.M)
    module = re.search(r"^\s+Source module\s+(\S+)", out, re.M)
    if not (filename and module):
        return None
    return out.startswith("Factory Details:"), Path(filename.group(1)).name, module.group(1)


def element_factories():
    """Every element factory name the build machine's GStreamer knows."""
    names = set()
    for line in tool("gst-inspect-1.0").splitlines():
        parts = [p.strip() for p in line.split(":")]
        if len(parts) >= 3 and parts[1] and "/" not in parts[1]:
            names.add(parts[1])
    return names


def created_elements(program, factories):
    """Element factory names that appear as texts in the program."""
    texts = set(re.findall(rb"[\x21-\x7e]{3,}", program.read_bytes()))
    return sorted(name for name in factories if name.encode() in texts)


def plugin_package(library, module):
    """The OpenEmbedded package of a plug-in: the core plug-ins live in
    gstreamer1.0, the others in gstreamer1.0-plugins-SET-NAME, NAME being the
    library's (libgstNAME.so)."""
    if module == "gstreamer":
        return "gstreamer1.0"
    plugin_set = re.fullmatch(r"gst-plugins-(base|good|bad|ugly)", module)
    name = re.fullmatch(r"libgst(.+)\.so", library)
    if not (plugin_set and name):
        raise SystemExit(f"no package name for the plug-in {library} of {module}")
    return f"gstreamer1.0-plugins-{plugin_set.group(1)}-{name.group(1).lower().replace('_', '-')}"


def stream_plugins():
    """({plug-in name: the kinds of stream that need it}, all the kinds) of
    stream-plugins.txt, "every" spelled out as all the kinds it names."""
    table = {}
    for line in STREAM_PLUGINS.read_text().splitlines():
        words = line.split("#", 1)[0].split()
        if words:
            table[words[0]] = set(words[1:])
    kinds = set().union(*table.values()) - {EVERY}
    return {name: kinds if EVERY in needs else needs for name, needs in table.items()}, kinds


def package_of_plugin(name):
    found = gst_inspect(name)
    if found is None:
        raise SystemExit(f"GStreamer here does not know {name} (tools/setup.sh installs the plug-ins)")
    return plugin_package(*found[1:])


def plugin_packages(files):
    """(packages every stream needs, packages only some kinds of stream need)
    of the GStreamer plug-ins."""
    programs = [p for p in files if GSTREAMER in needed(p)]
    if not programs:
        return set(), set()
    factories = element_factories()
    table, kinds = stream_plugins()
    required = {package_of_plugin(e) for p in programs for e in created_elements(p, factories)}
    required |= {package_of_plugin(name) for name, needs in table.items() if needs == kinds}
    optional = {package_of_plugin(name) for name, needs in table.items() if needs != kinds}
    return required, optional - required


def relations(files):
    """(Depends, Recommends) entries the files need: the libraries first,
    then the plug-ins, each sorted."""
    libraries = library_packages(files)
    required, optional = plugin_packages(files)
    listed = [f"{p} (>= {v})" if v else p for p, v in sorted(libraries.items())]
    return ", ".join(listed + sorted(required - libraries.keys())), ", ".join(sorted(optional))


def field(control, name):
    for line in control.splitlines():
        if line.startswith(name + ":"):
            return line.split(":", 1)[1].strip()
    raise KeyError(name)


def strip_options(path):
    return ["--strip-unneeded"] if path.suffix == ".so" else ["--strip-all"]


def build(build_dir, stage, architecture, strip, feed):
    stage = Path(stage)
    installed = sorted(p for p in stage.rglob("*") if p.is_file() and not p.is_symlink())
    if not installed:
        raise SystemExit(f"nothing installed in {stage}")
    epoch = os.environ.get("SOURCE_DATE_EPOCH") or str(max(int(p.stat().st_mtime) for p in installed))
    feed = Path(feed)
    feed.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        tree = Path(tmp) / "tree"
        files = []
        for path in installed:
            target = tree / path.relative_to(stage)
            target.parent.mkdir(parents=True, exist_ok=True)
            if is_elf(path):
                subprocess.run([strip, *strip_options(path), "-o", str(target), str(path)], check=True, timeout=120)
                files.append(target)
            else:
                shutil.copyfile(path, target)
            target.chmod(path.stat().st_mode & 0o755)
        for folder in [tree, *(p for p in tree.rglob("*") if p.is_dir())]:
            folder.chmod(0o755)

        template = string.Template((Path(build_dir) / "package" / "control.in").read_text())
        depends, recommends = relations(files)
        control = template.substitute(ARCHITECTURE=architecture, DEPENDS=depends, RECOMMENDS=recommends)
        (tree / "DEBIAN").mkdir(mode=0o755)
        (tree / "DEBIAN" / "control").write_text(control)

        name = f"{field(control, 'Package')}_{field(control, 'Version')}_{architecture}.ipk"
        partial = Path(tmp) / name
        subprocess.run(["dpkg-deb", "--build", "--root-owner-group", "-Zgzip", str(tree), str(partial)],
                       check=True, capture_output=True, timeout=120, env=dict(os.environ, SOURCE_DATE_EPOCH=epoch))
        for old in feed.glob(f"{field(control, 'Package')}_*_{architecture}.ipk"):
            old.unlink()
        target = feed / name
        shutil.move(partial, target)
    write_index(feed, int(epoch))
    return target


def index_entry(package):
    """A package's paragraph of the index: its control fields, then where
    opkg finds the file and how it checks it."""
    blob = package.read_bytes()
    control = tool("dpkg-deb", "--field", str(package)).rstrip("\n")
    return (f"{control}\nFilename: {package.name}\nSize: {len(blob)}\n"
            f"MD5Sum: {hashlib.md5(blob).hexdigest()}\nSHA256sum: {hashlib.sha256(blob).hexdigest()}\n")


def write_index(feed, mtime):
    text = "\n".join(index_entry(p) for p in sorted(feed.glob("*.ipk")))
    (feed / "Packages").write_text(text)
    (feed / "Packages.gz").write_bytes(gzip.compress(text.encode(), mtime=mtime))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, type=Path, help="the CMake build folder")
    parser.add_argument("--root", required=True, type=Path, help="the install tree (DESTDIR)")
    parser.add_argument("--architecture", required=True, help="the receivers' package architecture name")
    parser.add_argument("--strip", required=True, help="the target's strip program")
    parser.add_argument("--feed", required=True, type=Path, help="the architecture's feed folder")
    args = parser.parse_args(argv)
    print(build(args.build, args.root, args.architecture, args.strip, args.feed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
