# SPDX-License-Identifier: GPL-2.0-or-later
"""The package installed, upgraded and removed by opkg itself, as a
receiver's image does it, with each of opkg's two solvers (its own, and
libsolv, which OpenEmbedded-Core builds it with).

Each case has an offline root of its own (`opkg -o ROOT`) and two local
feeds: the architecture's feed of tools/cross/build.sh, and a feed of
stand-ins for the image's own packages (control files only) that offers
what the case needs. Only installed state is checked (opkg's status file
and the files in the root): the two solvers word their messages
differently. The opkg builds are tools/cross/opkg.sh's, in VEXILO_OPKG_DIR.
"""
import functools
import gzip
import itertools
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest
from cross_target import ARCHES, REPO
from test_package import FILES, control_fields, paragraph_fields, relation_entries

sys.path.insert(0, str(REPO / "tools" / "package"))
from build_ipk import index_entry  # noqa: E402

SOLVERS = ("internal", "libsolv")
PLUGIN = "enigma2-plugin-extensions-vexilo"
PYTHON = "python3-core"
STATUS = Path("var/lib/opkg/status")
DOWNLOADS = (Path("var/lib/opkg/lists"), Path("var/cache/opkg"))
OPKG_TIMEOUT = 300  # seconds; the machine may be loaded


@pytest.fixture(scope="session", params=SOLVERS)
def opkg(request):
    folder = os.environ.get("VEXILO_OPKG_DIR")
    if not folder:
        pytest.skip("no opkg build named (VEXILO_OPKG_DIR, tools/cross/opkg.sh)")
    absent = Path(folder) / "absent"
    if absent.exists():
        pytest.skip(f"opkg not built: {absent.read_text().strip()}")
    return Path(folder) / request.param / "opkg"


@pytest.fixture(scope="session")
def relations(target):
    """(Depends, Recommends) of the package, as [(name, constraint)]."""
    fields = control_fields(target.package)
    return relation_entries(fields["Depends"]), relation_entries(fields["Recommends"])


@pytest.fixture(scope="session")
def stand_ins(target, tmp_path_factory):
    """stand_in(name, version) -> the path of a control-only package of the
    target's architecture, made once."""
    folder = tmp_path_factory.mktemp("stand-ins")

    @functools.cache
    def stand_in(name, version):
        return repacked(None, folder, Package=name, Version=version, Architecture=target.arch.package_arch)
    return stand_in


def repacked(package, folder, **fields):
    """A copy of `package` (or an empty package) in `folder` with the
    control fields given replaced."""
    with_fields = dict(Maintainer="Test <test@example.org>", Description="stand-in")
    work = Path(folder) / f"work-{'-'.join(fields.values())}"
    if package:
        subprocess.run(["dpkg-deb", "--raw-extract", str(package), str(work)], check=True, timeout=60)
        with_fields = paragraph_fields((work / "DEBIAN" / "control").read_text())
    else:
        (work / "DEBIAN").mkdir(parents=True)
    with_fields.update(fields)
    (work / "DEBIAN" / "control").write_text(paragraph(with_fields))
    target = Path(folder) / f"{with_fields['Package']}_{with_fields['Version']}_{with_fields['Architecture']}.ipk"
    subprocess.run(["dpkg-deb", "--build", "--root-owner-group", "-Zgzip", str(work), str(target)],
                   check=True, capture_output=True, timeout=60)
    shutil.rmtree(work)
    return target


def paragraph(fields):
    """The text of a control paragraph (the inverse of paragraph_fields)."""
    return "".join(f"{name}: {value}\n".replace("\n", "\n ").rstrip(" ") for name, value in fields.items())


def lowest_version(constraint):
    """The lowest version that meets a relation's constraint ("1.0" for none)."""
    return constraint.split()[1] if constraint else "1.0"


@functools.cache
def cached_entry(package):
    return index_entry(package)


def write_feed(folder, packages):
    """A src/gz feed in `folder` holding the packages (and nothing else)."""
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for package in packages:
        shutil.copyfile(package, folder / package.name)
    write_index(folder, "\n".join(cached_entry(p) for p in sorted(packages, key=lambda p: p.name)))
    return folder


def write_index(feed, text):
    (feed / "Packages").write_text(text)
    (feed / "Packages.gz").write_bytes(gzip.compress(text.encode(), mtime=0))


class Root:
    """An offline root that opkg installs into from a feed of stand-ins
    (`offer` sets what it holds) and the feeds given."""

    def __init__(self, opkg, folder, arch, offered, feeds):
        self.opkg, self.path, self.base, self.offered = opkg, folder / "root", folder / "base", offered
        self.path.mkdir(parents=True)
        self.conf = folder / "opkg.conf"
        sources = "".join(f"src/gz feed{i} file://{feed}\n" for i, feed in enumerate([self.base, *feeds]))
        self.conf.write_text(f"{sources}dest root /\narch all 1\narch noarch 1\narch {arch} 10\n")

    def offer(self, **kwargs):
        """Makes the stand-ins' feed hold offered(**kwargs) and has opkg
        read the feeds again."""
        write_feed(self.base, self.offered(**kwargs))
        self.run("update")

    def run(self, *args):
        return subprocess.run([str(self.opkg), "-o", str(self.path), "-f", str(self.conf), "--force-postinstall",
                               *map(str, args)], capture_output=True, text=True, timeout=OPKG_TIMEOUT)

    def installed(self):
        """{package: version} of what the status file says is installed."""
        status = self.path / STATUS
        if not status.exists():
            return {}
        packages = [paragraph_fields(p) for p in status.read_text().strip().split("\n\n") if p.strip()]
        return {p["Package"]: p["Version"] for p in packages if p["Status"].split()[-1] == "installed"}

    def files(self):
        """{path: bytes} of the root's files, less opkg's copies of the
        feeds' indexes and packages."""
        files = {p.relative_to(self.path): p for p in self.path.rglob("*") if p.is_file()}
        return {str(path): full.read_bytes() for path, full in files.items()
                if not any(path.is_relative_to(folder) for folder in DOWNLOADS)}

    def has_plugin_files(self):
        """Whether the package's files are all in the root (False when none
        is; a part of them fails)."""
        present = {path for path in FILES if (self.path / path).is_file()}
        assert present in (set(), set(FILES)), present
        return bool(present)


@pytest.fixture
def make_root(opkg, target, relations, stand_ins, tmp_path):
    """make_root(feeds=..., python=..., recommended=...) -> a Root whose
    stand-ins' feed offers the package's Depends (PYTHON at `python`) and
    the Recommends named (all when None), with the architecture's feed (or
    the `feeds` given)."""
    depends, recommends = relations

    def offered(python="3.11", recommended=None):
        packages = [stand_ins(name, python if name == PYTHON else lowest_version(c)) for name, c in depends]
        return packages + [stand_ins(name, "1.0") for name, _ in recommends
                           if recommended is None or name in recommended]

    cases = itertools.count()

    def make(feeds=None, **kwargs):
        feeds = [target.feed] if feeds is None else feeds
        root = Root(opkg, tmp_path / f"root{next(cases)}", target.arch.package_arch, offered, feeds)
        root.offer(**kwargs)
        return root
    return make


def test_install_resolves_dependencies(make_root, target, relations):
    root = make_root()
    root.run("install", PLUGIN)
    installed = root.installed()
    depends, recommends = relations
    assert installed.get(PLUGIN) == control_fields(target.package)["Version"]
    assert {name for name, _ in depends + recommends} <= installed.keys()
    assert root.has_plugin_files()


@pytest.mark.parametrize("python, accepted", [
    pytest.param("3.10", False, id="3.10-refused"),
    pytest.param("3.11", True, id="3.11"),
    pytest.param("3.12", True, id="3.12"),
    pytest.param("3.13", True, id="3.13"),
])
def test_interpreter_versions(make_root, python, accepted):
    root = make_root(python=python)
    root.run("install", PLUGIN)
    if accepted:
        assert root.installed().get(PYTHON) == python
        assert PLUGIN in root.installed() and root.has_plugin_files()
    else:
        assert root.installed() == {} and root.files() == {}


def test_interpreter_upgrade_keeps_the_plugin(make_root):
    root = make_root(python="3.11")
    root.run("install", PLUGIN)
    assert root.installed().get(PYTHON) == "3.11"
    root.offer(python="3.13")  # the image's feed moves on
    root.run("upgrade", PYTHON)
    assert root.installed().get(PYTHON) == "3.13"
    assert PLUGIN in root.installed() and root.has_plugin_files()


@pytest.mark.parametrize("offered, options, expected", [
    pytest.param("all", [], "all", id="all-offered"),
    pytest.param("all-but-one", [], "all-but-one", id="one-missing"),
    pytest.param("none", [], "none", id="all-missing"),
    pytest.param("all", ["--no-install-recommends"], "none", id="not-wanted"),
])
def test_recommended_plugins(make_root, relations, offered, options, expected):
    names = [name for name, _ in relations[1]]
    subsets = {"all": set(names), "all-but-one": set(names[1:]), "none": set()}
    root = make_root(recommended=subsets[offered])
    root.run("install", *options, PLUGIN)
    installed = root.installed()
    assert PLUGIN in installed and root.has_plugin_files()
    assert set(names) & installed.keys() == subsets[expected]


@pytest.mark.parametrize("arch", sorted(ARCHES))
def test_package_file_of_an_architecture(make_root, target, tmp_path, arch):
    # Installed from the file alone (no feed has the package): only the
    # root's own architecture is taken.
    package = repacked(target.package, tmp_path, Architecture=ARCHES[arch].package_arch)
    root = make_root(feeds=[])
    root.run("install", package)
    accepted = arch == target.name
    assert (PLUGIN in root.installed()) == root.has_plugin_files() == accepted


def test_upgrade_to_a_new_revision(make_root, target, tmp_path):
    version = control_fields(target.package)["Version"]
    number, revision = re.fullmatch(r"(.+)-r(\d+)", version).groups()
    newer = f"{number}-r{int(revision) + 1}"
    feed = write_feed(tmp_path / "vexilo", [target.package])
    root = make_root(feeds=[feed])
    root.run("install", PLUGIN)
    assert root.installed().get(PLUGIN) == version
    write_feed(feed, [repacked(target.package, tmp_path, Version=newer)])
    root.run("update")
    root.run("upgrade", PLUGIN)
    assert root.installed().get(PLUGIN) == newer and root.has_plugin_files()


def test_remove_leaves_the_root_as_before(make_root, relations):
    root = make_root()
    depends, recommends = relations
    root.run("install", *(name for name, _ in depends + recommends))
    before = root.files()
    root.run("install", PLUGIN)
    assert root.has_plugin_files()
    root.run("remove", PLUGIN)
    assert PLUGIN not in root.installed()
    assert root.files() == before


def corrupt(field):
    """A change of an index entry: its FIELD off by one byte or digit."""
    def change(entry):
        value = entry[field]
        entry[field] = str(int(value) + 1) if field == "Size" else ("0" if value[0] != "0" else "1") + value[1:]
    return change


@pytest.mark.parametrize("change, accepted", [
    pytest.param(lambda entry: None, True, id="intact"),
    pytest.param(corrupt("SHA256sum"), False, id="sha256"),
    pytest.param(corrupt("Size"), False, id="size"),
    # Without a SHA256sum, opkg checks the MD5Sum.
    pytest.param(lambda entry: (corrupt("MD5Sum")(entry), entry.pop("SHA256sum")), False, id="md5-alone"),
])
def test_index_checksum_and_size(make_root, target, tmp_path, change, accepted):
    feed = write_feed(tmp_path / "vexilo", [target.package])
    entry = paragraph_fields((feed / "Packages").read_text())
    change(entry)
    write_index(feed, paragraph(entry))
    root = make_root(feeds=[feed])
    root.run("install", PLUGIN)
    assert (PLUGIN in root.installed()) == root.has_plugin_files() == accepted
