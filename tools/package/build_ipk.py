"""Builds the receivers' package (.ipk) of the two deliverables.

    python3 tools/package/build_ipk.py --architecture ARCH --launcher Launcher.so
        --player aurivox --strip STRIP --output DIR

An .ipk is an ar archive of three members, in this order: debian-binary
("2.0"), control.tar.gz (./control, from control.in with the receivers'
architecture name filled in) and data.tar.gz (the files as installed). Both
deliverables are stripped with the target's strip on the way in. Prints the
package's path.

Archives are reproducible: owner root, fixed modes, and every timestamp
SOURCE_DATE_EPOCH, or when that is unset the newer deliverable's.
"""
import argparse
import gzip
import io
import os
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path

CONTROL_TEMPLATE = Path(__file__).with_name("control.in")
PLUGIN_DIR = "usr/lib/enigma2/python/Plugins/Extensions/Vexilo"
# (path in the package, mode, which deliverable, strip options)
LAYOUT = (
    ("usr/bin/aurivox", 0o755, "player", ["--strip-all"]),
    (f"{PLUGIN_DIR}/Launcher.so", 0o644, "launcher", ["--strip-unneeded"]),
)


def control_text(architecture):
    return CONTROL_TEMPLATE.read_text().replace("@ARCHITECTURE@", architecture)


def field(control, name):
    for line in control.splitlines():
        if line.startswith(name + ":"):
            return line.split(":", 1)[1].strip()
    raise KeyError(name)


def _info(name, mode, mtime, size=0, kind=tarfile.REGTYPE):
    info = tarfile.TarInfo(name)
    info.type, info.mode, info.mtime, info.size = kind, mode, mtime, size
    info.uid = info.gid = 0
    info.uname = info.gname = "root"
    return info


def tar_gz(files, mtime):
    """A gzip-compressed tar of files ({path: (mode, bytes)}), with "./" and
    every parent folder ahead of its entries."""
    folders = sorted({str(p) for path in files for p in Path(path).parents if str(p) != "."})
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.GNU_FORMAT) as tar:
        tar.addfile(_info("./", 0o755, mtime, kind=tarfile.DIRTYPE))
        for folder in folders:
            tar.addfile(_info(f"./{folder}/", 0o755, mtime, kind=tarfile.DIRTYPE))
        for path in sorted(files):
            mode, data = files[path]
            tar.addfile(_info(f"./{path}", mode, mtime, len(data)), io.BytesIO(data))
    return gzip.compress(raw.getvalue(), mtime=mtime)


def ar(members, mtime):
    """A common ar archive (the format of .deb and .ipk): global header, then
    per member a 60-byte header and its data padded to an even length."""
    out = bytearray(b"!<arch>\n")
    for name, data in members:
        header = f"{name:<16}{mtime:<12}{0:<6}{0:<6}{0o100644:<8o}{len(data):<10}`\n"
        assert len(header) == 60 and len(name) <= 16
        out += header.encode("ascii") + data
        if len(data) % 2:
            out += b"\n"
    return bytes(out)


def stripped(strip, path, options):
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "stripped"
        subprocess.run([strip, *options, "-o", str(out), str(path)], check=True)
        return out.read_bytes()


def build(architecture, deliverables, strip, output_dir):
    newest = max(int(Path(p).stat().st_mtime) for p in deliverables.values())
    mtime = int(os.environ.get("SOURCE_DATE_EPOCH", newest))
    control = control_text(architecture)
    data = {path: (mode, stripped(strip, deliverables[which], options))
            for path, mode, which, options in LAYOUT}
    package = ar([
        ("debian-binary", b"2.0\n"),
        ("control.tar.gz", tar_gz({"control": (0o644, control.encode())}, mtime)),
        ("data.tar.gz", tar_gz(data, mtime)),
    ], mtime)
    name = f"{field(control, 'Package')}_{field(control, 'Version')}_{architecture}.ipk"
    target = Path(output_dir) / name
    target.parent.mkdir(parents=True, exist_ok=True)
    partial = target.with_suffix(".ipk.part")
    partial.write_bytes(package)
    partial.replace(target)
    return target


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--architecture", required=True, help="the receivers' package architecture name")
    parser.add_argument("--launcher", required=True, type=Path, help="the built Launcher.so")
    parser.add_argument("--player", required=True, type=Path, help="the built aurivox")
    parser.add_argument("--strip", required=True, help="the target's strip program")
    parser.add_argument("--output", required=True, type=Path, help="folder of the package")
    args = parser.parse_args(argv)
    print(build(args.architecture, {"launcher": args.launcher, "player": args.player},
                args.strip, args.output))
    return 0


if __name__ == "__main__":
    sys.exit(main())
