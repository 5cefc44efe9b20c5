// SPDX-License-Identifier: GPL-2.0-or-later
// What the module does through the 3.11 limited API when the running
// interpreter lacks one of the functions weak_python.h lists. Each returns
// what the function it stands for returns, and runs only where that one
// would: never while an error is pending.
#include "fallbacks.h"

#include "call.h"
#include "imports.h"
#include "values.h"

namespace py {

calls interpreter;

namespace {

// callable(*positional, **dict(zip(kwnames, keyword values))).
PyObject* call_by_tuple(PyObject* callable, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    const Py_ssize_t positional = PyVectorcall_NARGS(nargsf);
    const Py_ssize_t keywords = kwnames ? PyObject_Size(kwnames) : 0;
    PyObject* tuple = PyTuple_New(positional);
    PyObject* kwargs = keywords ? call_by_tuple(builtin_objects[dict_type], nullptr, 0, nullptr) : nullptr;
    bool ready = tuple && (kwargs || !keywords);
    for (Py_ssize_t i = 0; ready && i < keywords; ++i)
        ready = PyObject_SetItem(kwargs, PyTuple_GetItem(kwnames, i), args[positional + i]) == 0;
    for (Py_ssize_t i = 0; ready && i < positional; ++i) PyTuple_SetItem(tuple, i, Py_NewRef(args[i]));
    PyObject* result = ready ? PyObject_Call(callable, tuple, kwargs) : nullptr;
    Py_XDECREF(tuple);
    Py_XDECREF(kwargs);
    return result;
}

// args[0].<name>(*args[1:]) through a bound method.
PyObject* call_method_by_attribute(PyObject* name, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    PyObject* method = PyObject_GetAttr(args[0], name);
    if (!method) return nullptr;
    PyObject* result = call_by_tuple(method, args + 1, size_t(PyVectorcall_NARGS(nargsf) - 1), kwnames);
    Py_DECREF(method);
    return result;
}

// types.MethodType(function, instance).
PyObject* method_by_types(PyObject* function, PyObject* instance) {
    static PyObject* method_type;  // kept for good once found
    const entry call;
    const scope held;
    if (!method_type) method_type = Py_XNewRef(import(none(), "types").attr("MethodType").ptr());
    return Py_XNewRef(handle(method_type)(function, instance).ptr());
}

}  // namespace

void choose_calls() {
    interpreter = {
        PyObject_Vectorcall ? PyObject_Vectorcall : call_by_tuple,
        PyObject_VectorcallMethod ? PyObject_VectorcallMethod : call_method_by_attribute,
        PyMethod_New ? PyMethod_New : method_by_types,
    };
}

}  // namespace py
