// SPDX-License-Identifier: GPL-2.0-or-later
#include "imports.h"

#include "call.h"
#include "steps.h"

namespace py {

// As the import statement does: through the builtins' __import__, so that
// import hooks see the module body's imports.
static object import_module(handle ns, name module, handle fromlist) {
    // Nothing happens while an earlier step has failed, so a run of statements stops at its first
    // error.
    if (failed()) return {};
    PyObject* hook = PyDict_GetItemWithError(PyEval_GetBuiltins(), object_of("__import__"));
    // A null with no error pending means builtins has no __import__, which becomes ImportError. An
    // error from the lookup itself passes on as it is.
    if (!hook) return PyErr_Occurred() ? object::steal(nullptr) : raise(PyExc_ImportError, "__import__");
    // Level 0 makes the import absolute, with `ns` as globals and locals None.
    return handle(hook)(str(module), ns, none(), fromlist, integer(0));
}

static object import_name(handle module, name n) {
    if (failed()) return {};
    object value = module.attr(n);
    // Only AttributeError becomes the ImportError. Other errors from the lookup pass through
    // unchanged.
    if (!value && PyErr_ExceptionMatches(exception(exc::AttributeError))) {
        PyErr_Clear();
        PyErr_Format(PyExc_ImportError, "cannot import name %s", n.text());
    }
    return value;
}

static bool import_statement(handle ns, name module, const name* names, std::size_t count) {
    if (failed()) return false;
    if (!count) {
        LET(imported, import_module(ns, module, none()));
        return ns.set_item(module, imported);
    }
    // A non-empty fromlist makes __import__ return the named submodule itself, such as
    // Components.ActionMap, rather than its top package.
    const object fromlist = object::steal(PyTuple_New(static_cast<Py_ssize_t>(count)));
    if (!fromlist) return false;
    for (std::size_t i = 0; i < count; ++i)
        PyTuple_SetItem(fromlist.ptr(), Py_ssize_t(i), Py_NewRef(object_of(names[i])));  // the tuple takes it over
    LET(imported, import_module(ns, module, fromlist));
    for (std::size_t i = 0; i < count; ++i) {
        LET(value, import_name(imported, names[i]));
        TRY(ns.set_item(names[i], value));
    }
    return !failed();
}

bool run_imports(handle ns, const name* statements, std::size_t count) {
    // Each statement uses up its module, its names and the empty terminator, and the loop's ++at
    // steps past that terminator. For example, "re", {} gives names at the terminator and a count
    // of 0.
    for (const name *at = statements, *end = statements + count; at < end; ++at) {
        const name module = *at++;
        const name* names = at;
        while (!at->empty()) ++at;
        TRY(import_statement(ns, module, names, std::size_t(at - names)));
    }
    return !failed();
}

object import(handle ns, name module) { return import_module(ns, module, none()); }

}  // namespace py
