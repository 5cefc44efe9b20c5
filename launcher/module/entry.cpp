// SPDX-License-Identifier: GPL-2.0-or-later
// The extension's entry point: multi-phase initialisation whose execution
// step runs the module body.
#include "body.h"
#include "py/fallbacks.h"
#include "python_version.h"

namespace {

// The body changes process-wide state (Twisted's factories) and defines the
// screen classes the host keeps; it runs once per process.
bool body_has_run = false;

int exec_module(PyObject* module) {
    if (body_has_run) {
        PyErr_Format(PyExc_ImportError,
                     "Launcher is already loaded in this process; its body runs only once "
                     "(use the module in sys.modules)");
        return -1;
    }
    const py::entry call;
    const py::scope held;  // what the body makes, dropped when it ends
    if (!launcher::run_body(PyModule_GetDict(module))) return -1;
    body_has_run = true;
    return 0;
}

PyModuleDef_Slot slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef definition = {
    PyModuleDef_HEAD_INIT, "Launcher", nullptr, 0, nullptr, slots, nullptr, nullptr, nullptr,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit_Launcher() {
    if (!launcher::python_version_matches()) return nullptr;
    py::choose_calls();
    return PyModuleDef_Init(&definition);
}
