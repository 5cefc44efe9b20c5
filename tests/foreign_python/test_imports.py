# SPDX-License-Identifier: GPL-2.0-or-later
"""What the extension takes from the interpreter: every symbol it imports
is in the 3.11 stable ABI or on the weak list of
launcher/module/weak_python.h (used only where the interpreter has it),
and every interpreter at hand exports all the others.

The 3.11 stable ABI is the list CPython 3.11 generates from its
Misc/stable_abi.toml into Lib/test/test_stable_abi_ctypes.py (Debian's
libpython3.11-testsuite, unpacked by tools/cross/foreign-python.sh): the
limited API's functions and data plus those only the ABI holds, such as
_Py_Dealloc, which the limited API's Py_DECREF calls."""
import ast
import re
import subprocess
from functools import cache

import pytest
from at_hand import FOLDER, LIB, REPO, interpreter, run

STABLE_ABI_LIST = FOLDER / "bookworm" / "usr" / "lib" / "python3.11" / "test" / "test_stable_abi_ctypes.py"
WEAK_LIST = REPO / "launcher" / "module" / "weak_python.h"
# The reference-leak build (lib-dbg) uses the debug headers, whose counting
# functions belong to the ABI of debug builds; the limited-only build
# (lib-limited) calls __wrap_NAME for each function of the weak list, which
# no interpreter has, so that its limited-API fallbacks run.
LIBRARIES = {"release": LIB / "Launcher.so", "debug headers": LIB.parent / "lib-dbg" / "Launcher.so",
             "limited only": LIB.parent / "lib-limited" / "Launcher.so"}
# Feature groups of the list that a Linux build never has.
NOT_LINUX = {"MS_WINDOWS", "USE_STACKCHECK"}


def stable_abi(debug_headers):
    """The 3.11 stable ABI's symbol names for Linux (with those of
    Py_REF_DEBUG builds when `debug_headers`)."""
    names = set()

    def collect(statements, feature=None):
        for node in statements:
            if isinstance(node, ast.If):
                condition = ast.unparse(node.test)
                group = re.search(r"feature_macros\['(\w+)'\]", condition).group(1)
                collect(node.body, group)
            elif isinstance(node, (ast.Assign, ast.AugAssign)) and "SYMBOL_NAMES" in ast.unparse(node):
                if feature in NOT_LINUX or (feature == "Py_REF_DEBUG" and not debug_headers):
                    continue
                names.update(element.value for element in node.value.elts)

    collect(ast.parse(STABLE_ABI_LIST.read_text()).body)
    return names


def weak_list(which="release"):
    """The functions weak_python.h declares itself, those beyond the 3.11
    limited API (one PyAPI_FUNC line each), as the build `which` names them."""
    names = set(re.findall(r"^PyAPI_FUNC\([^)]*\)\s*(\w+)\(", WEAK_LIST.read_text(), re.M))
    return {"__wrap_" + name for name in names} if which == "limited only" else names


def imported(library):
    """The interpreter's symbols the library imports (the C library's carry
    a version, GLIBC_*)."""
    if not library.exists():
        pytest.skip(f"no {library}")
    lines = subprocess.run(["nm", "-D", "--undefined-only", str(library)], capture_output=True, text=True,
                           check=True, timeout=60).stdout.split("\n")
    return {line.split()[-1] for line in lines if line.strip() and "@" not in line}


@cache
def exports(name):
    """The dynamic symbols the interpreter defines: those of its program and
    of its libpython, found among the files mapped into a running one."""
    maps = run(interpreter(name), "print(open('/proc/self/maps').read())").stdout
    files = {line.split()[-1] for line in maps.splitlines() if re.search(r"/(lib)?python3[^/]*$", line)}
    assert files, maps
    names = set()
    for path in files:
        listing = subprocess.run(["nm", "-D", "--defined-only", path], capture_output=True, text=True,
                                 check=True, timeout=60).stdout
        names.update(line.split()[-1].split("@")[0] for line in listing.splitlines() if line.strip())
    return names


@pytest.mark.parametrize("which", LIBRARIES)
def test_imports_are_the_3_11_stable_abi_or_weak(which):
    unlisted = imported(LIBRARIES[which]) - stable_abi(which == "debug headers") - weak_list(which)
    assert not unlisted, f"outside the 3.11 stable ABI and the weak list: {sorted(unlisted)}"


# Each interpreter with the builds it loads: the debug ones also run the
# reference-leak build.
INTERPRETERS = [(name, which) for name in ("3.11", "3.12", "3.13", "3.14", "3.15") for which in LIBRARIES
                if which != "debug headers"] + \
               [(name, which) for name in ("3.11d", "3.13d", "3.14d") for which in LIBRARIES]


@pytest.mark.parametrize("name, which", INTERPRETERS)
def test_each_interpreter_exports_every_import_but_the_weak_ones(name, which):
    missing = imported(LIBRARIES[which]) - weak_list(which) - exports(name)
    assert not missing, f"Python {name} lacks {sorted(missing)}"
