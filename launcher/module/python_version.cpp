#include "python_version.h"

#include <Python.h>

namespace launcher {

namespace {

#define LAUNCHER_TEXT(x) #x
#define LAUNCHER_VERSION_TEXT(major, minor) LAUNCHER_TEXT(major) "." LAUNCHER_TEXT(minor)
constexpr char built_for[] = LAUNCHER_VERSION_TEXT(PY_MAJOR_VERSION, PY_MINOR_VERSION);

}  // namespace

// An extension is tied to the minor version of the interpreter's C interface
// (object layouts, inline code), which nothing at load time checks. Only
// functions that every 3.x exports are called here.
bool python_version_matches() {
    const char* running = Py_GetVersion();  // "3.11.2 (main, ...) [GCC ...]"
    unsigned i = 0;
    while (built_for[i] && built_for[i] == running[i]) ++i;
    if (!built_for[i] && (running[i] < '0' || running[i] > '9')) return true;
    char version[16];
    unsigned n = 0;
    while (n + 1 < sizeof version && running[n] && running[n] != ' ') version[n] = running[n], ++n;
    version[n] = 0;
    PyErr_Format(PyExc_ImportError, "Launcher was built for Python %s and cannot be loaded by Python %s",
                 built_for, version);
    return false;
}

}  // namespace launcher
