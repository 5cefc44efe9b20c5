# SPDX-License-Identifier: GPL-2.0-or-later
"""Prints the address of the Debian archive this machine's apt uses, so
that packages of other releases come from the same (perhaps local) mirror:

    python3 debian_mirror.py [APT_ETC]      (APT_ETC: /etc/apt)

Read from sources.list.d/*.sources (deb822: `Types: deb`, `URIs:`,
`Suites:`) and then sources.list (`deb [options] URI SUITE ...`). The
archive is the first `deb` source that lists a plain release suite
(bookworm, trixie, stable, sid, ...): the security archive and the
-updates and -backports suites live beside it or elsewhere. Exit status 1,
with one line on stderr, when there is none."""
import glob
import os
import sys


def plain_release(suite):
    return suite and "-" not in suite and "/" not in suite


def deb822_sources(text):
    """(uris, suites) of each `deb` stanza of a .sources file."""
    for stanza in text.split("\n\n"):
        fields, name = {}, None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and name:  # a continued field
                fields[name] += " " + line.strip()
                continue
            name, _, value = line.partition(":")
            name = name.strip().lower()
            fields[name] = value.strip()
        if "deb" in fields.get("types", "").split() and fields.get("enabled", "yes").lower() != "no":
            yield fields.get("uris", "").split(), fields.get("suites", "").split()


def one_line_sources(text):
    """(uris, suites) of each `deb` line of a sources.list."""
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0] != "deb":
            continue
        words = words[1:]
        if words and words[0].startswith("["):  # options up to the closing bracket
            while words and not words[0].endswith("]"):
                words.pop(0)
            words = words[1:]
        if len(words) >= 2:
            yield [words[0]], [words[1]]


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def archive(etc):
    """The Debian archive's address from the apt configuration in `etc`, or None."""
    sources = [s for path in sorted(glob.glob(os.path.join(etc, "sources.list.d", "*.sources")))
               for s in deb822_sources(read(path))]
    sources += [s for path in [os.path.join(etc, "sources.list")] + sorted(glob.glob(os.path.join(etc, "sources.list.d", "*.list")))
                for s in one_line_sources(read(path))]
    for uris, suites in sources:
        usable = [u for u in uris if not u.startswith("cdrom:")]
        if usable and any(plain_release(s) for s in suites):
            return usable[0].rstrip("/")
    return None


def main(argv):
    etc = argv[1] if len(argv) > 1 else "/etc/apt"
    found = archive(etc)
    if found is None:
        print("no Debian archive among the deb sources of %s (sources.list.d/*.sources, sources.list)" % etc,
              file=sys.stderr)
        return 1
    print(found)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
