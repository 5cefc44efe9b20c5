#include "imports.h"

#include "call.h"
#include "steps.h"
#include "values.h"

namespace py {
namespace {

object names_tuple(std::initializer_list<const char*> names) {
    LET(tuple, object::steal(PyTuple_New(static_cast<Py_ssize_t>(names.size()))));
    Py_ssize_t i = 0;
    for (const char* name : names) {
        PyObject* item = PyUnicode_FromString(name);
        if (!item) return {};
        PyTuple_SET_ITEM(tuple.ptr(), i++, item);  // the tuple takes it over
    }
    return tuple;
}

object import_name(handle module, const char* name) {
    object value = module.attr(name);
    if (!value && PyErr_ExceptionMatches(PyExc_AttributeError)) {
        PyErr_Clear();
        PyErr_Format(PyExc_ImportError, "cannot import name %s", name);
    }
    return value;
}

// As the import statement does: through the builtins' __import__, so that
// import hooks see the module body's imports.
object import_module(handle ns, const char* module, handle fromlist) {
    PyObject* hook = PyDict_GetItemString(PyEval_GetBuiltins(), "__import__");
    if (!hook) return raise(PyExc_ImportError, "__import__ not found");
    LET(names, fromlist ? object::borrow(fromlist.ptr()) : none());
    return handle(hook)(str(module), ns, none(), names, integer(0));
}

}  // namespace

bool import_from(handle ns, const char* module, std::initializer_list<const char*> names) {
    LET(fromlist, names_tuple(names));
    LET(imported, import_module(ns, module, fromlist));
    for (const char* name : names) TRY(ns.set_item(name, import_name(imported, name)));
    return true;
}

bool import_modules(handle ns, std::initializer_list<const char*> modules) {
    for (const char* module : modules) TRY(ns.set_item(module, import_module(ns, module, nullptr)));
    return true;
}

object import(const char* module) { return object::steal(PyImport_ImportModule(module)); }

}  // namespace py
