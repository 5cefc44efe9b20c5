// SPDX-License-Identifier: GPL-2.0-or-later
// Included ahead of every source file of the module (-include). The module is
// compiled against the 3.11 limited API (Py_LIMITED_API = 0x030B0000), so one
// binary serves 3.11 and every later 3.x. Every interpreter function and
// datum is referenced weakly: an interpreter that lacks one still loads the
// module, and PyInit_Launcher refuses an interpreter it cannot serve with a
// message that names it (python_version.cpp), instead of the loader failing
// on an undefined symbol.
#pragma once

#define PyAPI_FUNC(RTYPE) __attribute__((weak, visibility("default"))) RTYPE
#define PyAPI_DATA(RTYPE) extern __attribute__((weak, visibility("default"))) RTYPE

#include <Python.h>

// Beyond the 3.11 limited API: functions every interpreter since 3.9 exports,
// each used only when the running one has it (null otherwise), with the
// limited-API fallback in py/fallbacks.cpp. One line each says why.
extern "C" {
// Calls with the arguments in place, no tuple made (in the stable ABI from 3.12).
PyAPI_FUNC(PyObject*) PyObject_Vectorcall(PyObject*, PyObject* const*, size_t, PyObject*);
// Method calls with neither a bound method nor a tuple made (in the stable ABI from 3.12).
PyAPI_FUNC(PyObject*) PyObject_VectorcallMethod(PyObject*, PyObject* const*, size_t, PyObject*);
// Binds a method to an instance without a call through the types module.
PyAPI_FUNC(PyObject*) PyMethod_New(PyObject*, PyObject*);
}

// The vectorcall protocol's values, which 3.12's limited API fixes and 3.11
// already has.
using vectorcallfunc = PyObject* (*)(PyObject*, PyObject* const*, size_t, PyObject*);
inline constexpr size_t PY_VECTORCALL_ARGUMENTS_OFFSET = size_t(1) << (8 * sizeof(size_t) - 1);
inline constexpr unsigned long Py_TPFLAGS_HAVE_VECTORCALL = 1UL << 11;
inline constexpr Py_ssize_t PyVectorcall_NARGS(size_t nargsf) {
    return Py_ssize_t(nargsf & ~PY_VECTORCALL_ARGUMENTS_OFFSET);
}
