// SPDX-License-Identifier: GPL-2.0-or-later
// The functions beyond the 3.11 limited API (weak_python.h), taken from the
// running interpreter where it has them and otherwise done through the
// limited API (fallbacks.cpp). Chosen once, when the module loads.
#pragma once

#include <Python.h>

namespace py {

struct calls {
    vectorcallfunc call;         // PyObject_Vectorcall
    vectorcallfunc call_method;  // PyObject_VectorcallMethod: the name, then self and the arguments
    PyObject* (*bind)(PyObject* function, PyObject* instance);  // PyMethod_New
};
extern calls interpreter;

// Fills `interpreter` in.
void choose_calls();

}  // namespace py
