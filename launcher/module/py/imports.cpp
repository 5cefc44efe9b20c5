#include "imports.h"

#include "call.h"
#include "steps.h"

namespace py {
namespace {

object names_tuple(std::initializer_list<name> names) {
    LET(tuple, object::steal(PyTuple_New(static_cast<Py_ssize_t>(names.size()))));
    Py_ssize_t i = 0;
    for (name n : names) PyTuple_SET_ITEM(tuple.ptr(), i++, Py_NewRef(object_of(n)));  // the tuple takes it over
    return tuple;
}

object import_name(handle module, name n) {
    object value = module.attr(n);
    if (!value && PyErr_ExceptionMatches(PyExc_AttributeError)) {
        PyErr_Clear();
        PyErr_Format(PyExc_ImportError, "cannot import name %s", n.text());
    }
    return value;
}

// As the import statement does: through the builtins' __import__, so that
// import hooks see the module body's imports.
object import_module(handle ns, name module, handle fromlist) {
    PyObject* hook = PyDict_GetItemWithError(PyEval_GetBuiltins(), object_of("__import__"));
    if (!hook) return failed() ? object() : raise(PyExc_ImportError, "__import__");
    return handle(hook)(str(module), ns, none(), fromlist, integer(0));
}

}  // namespace

bool import_from(handle ns, name module, std::initializer_list<name> names) {
    LET(fromlist, names_tuple(names));
    LET(imported, import_module(ns, module, fromlist));
    for (name n : names) {
        LET(value, import_name(imported, n));
        TRY(ns.set_item(n, value));
    }
    return true;
}

bool import_modules(handle ns, std::initializer_list<name> modules) {
    for (name module : modules) {
        LET(imported, import_module(ns, module, none()));
        TRY(ns.set_item(module, imported));
    }
    return true;
}

object import(name module) { return failed() ? object() : object::steal(PyImport_Import(object_of(module))); }

}  // namespace py
