# SPDX-License-Identifier: GPL-2.0-or-later
"""The example OpenEmbedded recipe (tools/package/oe) against the package the
.ipk builder makes, so that the two cannot drift apart: name, version,
revision, license, section and texts; the license notice the recipe
checksums; RDEPENDS and RRECOMMENDS equal to Depends and
Recommends less the shared libraries (OpenEmbedded adds their packages
itself from the files); FILES holding the package's files; and the build
settings naming what the project has; a source location that BitBake parses
as shipped. No BitBake here: the recipe is read
as text."""
import hashlib
import re
import subprocess
import sys

import pytest
from cross_target import REPO
from test_package import control_fields, project_version, relation_entries

sys.path.insert(0, str(REPO / "tools" / "package"))
from build_ipk import LIBRARY_PACKAGES  # noqa: E402

RECIPES = REPO / "tools" / "package" / "oe"
# BitBake's default folders under its prefix.
FOLDERS = {"${prefix}": "/usr", "${bindir}": "/usr/bin"}


def assignments(text):
    """{variable: value} of the recipe's plain assignments (=, ?=), lines
    continued with a backslash joined as BitBake joins them."""
    text = re.sub(r"\\\n", "", re.sub(r"^#.*\n", "", text, flags=re.M))
    return dict(re.findall(r'^([\w:${}-]+)\s*\??=\s*"(.*)"\s*$', text, re.M))


@pytest.fixture(scope="module")
def recipe():
    found = list(RECIPES.glob("*.bb"))
    assert len(found) == 1, found
    name, version = re.fullmatch(r"(.+)_([^_]+)\.bb", found[0].name).groups()
    text = found[0].read_text()
    return dict(assignments(text), PN=name, PV=version, text=text)


def oe_relations(value):
    """[(package, "operator version" or None)] of an RDEPENDS-style list."""
    entries = re.findall(r"([^\s()]+)(?:\s*\(([^)]*)\))?", value)
    return relation_entries(", ".join(f"{n} ({c})" if c else n for n, c in entries))


def test_names_the_package(target, recipe):
    fields = control_fields(target.package)
    summary, *description = fields["Description"].splitlines()
    assert recipe["PN"] == fields["Package"]
    assert f"{recipe['PV']}-{recipe['PR']}" == fields["Version"] == project_version()
    assert recipe["LICENSE"] == fields["License"]
    assert recipe["SECTION"] == fields["Section"]
    assert recipe["SUMMARY"] == summary
    assert recipe["DESCRIPTION"].split() == " ".join(description).split()


def test_relations_are_the_package_ones(target, recipe):
    fields = control_fields(target.package)
    # The packages of the shared libraries come from OpenEmbedded's own look
    # at the files; gstreamer1.0 also holds the core elements plug-in.
    libraries_only = (set(LIBRARY_PACKAGES.values()) | {"libc6"}) - {"gstreamer1.0"}
    depends = [entry for entry in relation_entries(fields["Depends"]) if entry[0] not in libraries_only]
    assert sorted(oe_relations(recipe["RDEPENDS:${PN}"])) == sorted(depends)
    assert sorted(oe_relations(recipe["RRECOMMENDS:${PN}"])) == sorted(relation_entries(fields["Recommends"]))


def test_files_hold_the_package_files(unpacked, recipe):
    shipped = {"/" + str(p.relative_to(unpacked / "data")) for p in (unpacked / "data").rglob("*") if p.is_file()}
    patterns = recipe["FILES:${PN}"].split()
    for folder, path in FOLDERS.items():
        patterns = [p.replace(folder, path) for p in patterns]
    held = {f for f in shipped for p in patterns if f == p or f.startswith(p + "/")}
    assert held == shipped
    assert all(any(f == p or f.startswith(p + "/") for f in shipped) for p in patterns), patterns


def test_build_settings_name_what_the_project_has(target, recipe):
    minimum = re.search(r"^cmake_minimum_required\(VERSION ([\d.]+)\)", (REPO / "CMakeLists.txt").read_text(), re.M)
    assert f"CMake {minimum.group(1)} or newer" in recipe["text"]
    targets = subprocess.run(["cmake", "--build", str(target.build), "--target", "help"], capture_output=True,
                             text=True, check=True, timeout=120).stdout
    for name in recipe["OECMAKE_TARGET_COMPILE"].split():
        assert re.search(rf"^(\.\.\. )?{re.escape(name)}(:|$)", targets, re.M), name  # Makefiles', Ninja's
    # Every project variable the recipe sets is one the project reads.
    cache = (target.build / "CMakeCache.txt").read_text()
    for variable in re.findall(r"-D(\w+)=", recipe["EXTRA_OECMAKE"]):
        assert variable.startswith("CMAKE_") or re.search(rf"^{variable}:", cache, re.M), variable


def test_license_notice_is_the_one_checksummed(recipe):
    # LIC_FILES_CHKSUM names files of the source tree; OpenEmbedded stops the
    # build when one's md5 differs, so a changed notice must change it too.
    notices = re.findall(r"file://([^;\s]+);md5=([0-9a-f]{32})", recipe["LIC_FILES_CHKSUM"])
    assert notices, recipe["LIC_FILES_CHKSUM"]
    for name, md5 in notices:
        notice = (REPO / name).read_bytes()
        assert hashlib.md5(notice).hexdigest() == md5, f"{name} changed: its md5 in the recipe is stale"
        assert f"SPDX-License-Identifier: {recipe['LICENSE']}".encode() in notice


def test_sources_parse_as_shipped(recipe):
    # A git SRC_URI without SRCREV stops BitBake's parse of every recipe, not
    # only this one, and a host that does not resolve fails the fetch.
    assert ".invalid" not in recipe["text"]
    assert "git://" not in recipe["SRC_URI"] or recipe.get("SRCREV"), recipe["SRC_URI"]
