// SPDX-License-Identifier: GPL-2.0-or-later
#include "python_version.h"

#include <Python.h>

namespace launcher {

namespace {

constexpr unsigned long oldest = Py_LIMITED_API;  // the stable ABI the module is built on

// Whether `text` holds `word` before its end or its first '('.
bool says_before_parenthesis(const char* text, const char* word) {
    for (; *text && *text != '('; ++text) {
        unsigned i = 0;
        while (word[i] && text[i] == word[i]) ++i;
        if (!word[i]) return true;
    }
    return false;
}

}  // namespace

// An older interpreter lacks functions and layouts of the 3.11 stable ABI,
// and a free-threaded one lays its objects out differently from what the
// stable ABI describes, so neither may reach the module's body: this check
// touches no object and calls only functions that every 3.x exports.
bool python_version_matches() {
    // "3.13.5 (main, ...) [GCC ...]"; free-threaded: "3.14.0 free-threading build (main, ...)"
    const char* running = Py_GetVersion();
    const bool too_old = !&Py_Version || Py_Version < oldest;  // Py_Version came with 3.11
    const bool free_threaded = says_before_parenthesis(running, "free-threading");
    if (!too_old && !free_threaded) return true;
    char version[16];
    unsigned n = 0;
    while (n + 1 < sizeof version && running[n] && running[n] != ' ') version[n] = running[n], ++n;
    version[n] = 0;
    PyErr_Format(PyExc_ImportError,
                 "Launcher needs Python %d.%d or later with the GIL (the stable ABI) and cannot be loaded by Python %s%s",
                 int(oldest >> 24), int(oldest >> 16 & 0xFF), version, free_threaded ? " (free-threaded)" : "");
    return false;
}

}  // namespace launcher
