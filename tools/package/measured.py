# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the measured parts of tools/cross/README.md from the built
packages: the size of each architecture's package and of the files it
holds, and the packages' Depends and Recommends lines.

    python3 tools/package/measured.py [FEEDS]

FEEDS is the feeds folder of tools/cross/build.sh (build/cross/feeds, or
$VEXILO_BUILD_DIR/cross/feeds). Each part sits between its two marker
lines in the README; the rows of architectures not built stay as they are.
tests/cross/test_package.py checks both parts against the package it tests.
"""
import os
import subprocess
import sys
import textwrap
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
README = REPO / "tools" / "cross" / "README.md"
FILES = ("Launcher.so", "aurivox")  # the table's columns after the package itself
SIZES = ("<!-- sizes: written by tools/package/measured.py -->", "<!-- end of sizes -->")
RELATIONS = ("<!-- relations: written by tools/package/measured.py -->", "<!-- end of relations -->")
HEADER = "| package architecture | package | " + " | ".join(FILES) + " |\n|---|---|---|---|\n"
WIDTH = 76  # the README's lines


def tool(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True, timeout=60).stdout


def sizes(package):
    """[the package's size, then that of each of FILES it holds], in bytes."""
    held = {}
    for line in tool("dpkg-deb", "--contents", str(package)).splitlines():
        mode, _, size, _, _, path = line.split(maxsplit=5)
        if mode.startswith("-"):
            held[Path(path).name] = int(size)
    return [package.stat().st_size] + [held[name] for name in FILES]


def block(text, markers):
    """The lines between the two marker lines."""
    begin, end = markers
    return text[text.index(begin + "\n") + len(begin) + 1:text.index(end)]


def replace_block(text, markers, inner):
    begin, end = markers
    return text[:text.index(begin + "\n") + len(begin) + 1] + inner + text[text.index(end):]


def size_rows(table):
    """{package architecture: [sizes]} of the size table."""
    rows = {}
    for line in table.splitlines()[2:]:
        arch, *numbers = [cell.strip() for cell in line.strip("|").split("|")]
        rows[arch.strip("`")] = [int(n.replace(" ", "")) for n in numbers]
    return rows


def size_table(rows):
    def grouped(n):  # 34 262, as the README writes numbers
        return f"{n:,}".replace(",", " ")
    return HEADER + "".join(f"| `{arch}` | " + " | ".join(map(grouped, numbers)) + " |\n"
                            for arch, numbers in sorted(rows.items()))


def relations(package):
    """The package's Depends and Recommends lines, wrapped and indented as
    the README shows them."""
    lines = []
    for field in ("Depends", "Recommends"):
        value = tool("dpkg-deb", "--field", str(package), field).strip()
        lines += textwrap.wrap(f"{field}: {value}", WIDTH, initial_indent="    ", subsequent_indent="        ",
                               break_on_hyphens=False, break_long_words=False)
    return "\n" + "\n".join(lines) + "\n\n"


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    feeds = Path(argv[0]) if argv else Path(os.environ.get("VEXILO_BUILD_DIR", REPO / "build")) / "cross" / "feeds"
    packages = sorted(feeds.glob("*/*.ipk"))
    if not packages:
        raise SystemExit(f"no packages in {feeds} (bash tools/cross/build.sh builds them)")
    shown = {relations(p) for p in packages}
    if len(shown) > 1:
        raise SystemExit("the architectures' packages have different relations: show them one by one")
    text = README.read_text()
    rows = size_rows(block(text, SIZES))
    rows.update({p.parent.name: sizes(p) for p in packages})
    text = replace_block(text, SIZES, size_table(rows))
    README.write_text(replace_block(text, RELATIONS, shown.pop()))
    print(f"{README}: sizes of {', '.join(p.parent.name for p in packages)}, relations")
    return 0


if __name__ == "__main__":
    sys.exit(main())
