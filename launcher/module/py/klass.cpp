#include "klass.h"

#include "call.h"
#include "steps.h"

namespace py {
namespace {

// The metaclass a class statement would pick for `bases`.
object metaclass_of(handle bases) {
    const Py_ssize_t count = PyTuple_GET_SIZE(bases.ptr());
    PyTypeObject* winner = count ? Py_TYPE(PyTuple_GET_ITEM(bases.ptr(), 0)) : &PyType_Type;
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyTypeObject* candidate = Py_TYPE(PyTuple_GET_ITEM(bases.ptr(), i));
        if (PyType_IsSubtype(winner, candidate)) continue;
        if (PyType_IsSubtype(candidate, winner)) {
            winner = candidate;
            continue;
        }
        return raise(PyExc_TypeError,
                     "metaclass conflict: the metaclass of a derived class must be a (non-strict) "
                     "subclass of the metaclasses of all its bases");
    }
    return object::borrow(reinterpret_cast<PyObject*>(winner));
}

object prepared_namespace(handle meta, handle name, handle bases) {
    if (!meta) return {};
    if (!PyObject_HasAttrString(meta.ptr(), "__prepare__")) return dict();
    return meta.attr("__prepare__")(name, bases);
}

}  // namespace

object make_class(handle method_type, handle globals, const class_def& def, handle bases) {
    LET(name, str(def.name));
    LET(meta, metaclass_of(bases));
    LET(ns, prepared_namespace(meta, name, bases));
    TRY(ns.set_item("__module__", str("Launcher")));
    TRY(ns.set_item("__qualname__", name));
    for (std::size_t i = 0; i < def.count; ++i)
        TRY(ns.set_item(stored_name(def.name, def.methods[i].name),
                        make_method(method_type, globals, def.name, def.methods[i])));
    return meta(name, bases, ns);
}

}  // namespace py
