// SPDX-License-Identifier: GPL-2.0-or-later
#include "klass.h"

#include "call.h"
#include "steps.h"

namespace py {
namespace {

// The metaclass a class statement would pick for `bases` (one at least).
object metaclass_of(handle bases) {
    // `bases` is a tuple with at least one item, and item 0 seeds the winner.
    const Py_ssize_t count = PyObject_Size(bases.ptr());
    PyTypeObject* winner = Py_TYPE(PyTuple_GetItem(bases.ptr(), 0));
    for (Py_ssize_t i = 1; i < count; ++i) {
        PyTypeObject* candidate = Py_TYPE(PyTuple_GetItem(bases.ptr(), i));
        // A candidate the winner already derives from changes nothing, and a more derived
        // candidate takes over.
        if (PyType_IsSubtype(winner, candidate)) continue;
        if (PyType_IsSubtype(candidate, winner)) {
            winner = candidate;
            continue;
        }
        // When neither derives from the other, this raises the same TypeError a class statement
        // raises.
        PyErr_Format(exception(exc::TypeError),
                     "metaclass conflict: the metaclass of a derived class must be a (non-strict) "
                     "subclass of the metaclasses of all its bases");
        return object::steal(nullptr);
    }
    return handle(reinterpret_cast<PyObject*>(winner));
}

}  // namespace

object make_class(handle method_type, handle globals, const class_def& def, handle bases) {
    if (failed()) return {};
    const handle class_name = str(def.id);
    LET(meta, metaclass_of(bases));
    // A metaclass is a type, and every type has __prepare__.
    LET(ns, meta.call("__prepare__", class_name, bases));
    // __module__ is Launcher for every class, whatever `globals` holds.
    TRY(ns.set_item("__module__", str("Launcher")));
    TRY(ns.set_item("__qualname__", class_name));
    for (std::size_t i = 0; i < def.count; ++i) {
        // Names of the form __x without trailing underscores get the class name prefixed, as a
        // class statement mangles them.
        LET(key, stored_name(def.id, def.methods[i].id));
        LET(method, make_method(method_type, globals, def.id, def.methods[i], def.run, i));
        TRY(ns.set_item(key, method));
    }
    // The metaclass is called as type(name, bases, dict) is, with the prepared namespace.
    return meta(class_name, bases, ns);
}

}  // namespace py
