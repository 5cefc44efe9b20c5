#include "method.h"

#include "values.h"

#include <new>
#include <string.h>
#include <structmember.h>

namespace py {
namespace {

// The C++ half of a method object, constructed in place after allocation.
struct method_state {
    vectorcallfunc vectorcall;  // first: the interpreter calls through it
    const method_def* def;
    object globals;
    object name;
    object qualname;
    std::array<object, max_params> defaults;
};

struct method_object {
    PyObject_HEAD
    method_state state;
};

method_state& as_method(PyObject* self) { return reinterpret_cast<method_object*>(self)->state; }

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'", as the interpreter lists names.
object quoted_list(const char* const* names, std::size_t count) {
    object text = str("");
    for (std::size_t i = 0; i < count && text; ++i) {
        const char* sep = i == 0 ? "" : count == 2 ? " and " : i + 1 == count ? ", and " : ", ";
        text = text + object::steal(PyUnicode_FromFormat("%s'%s'", sep, names[i]));
    }
    return text;
}

PyObject* too_many_positional(const method_state& m, Py_ssize_t given) {
    const std::size_t total = m.def->count();
    std::size_t required = 0;
    while (required < total && m.def->params[required].kind == param::fallback::required) ++required;
    const char* verb = given == 1 ? "was" : "were";
    if (required == total)
        PyErr_Format(PyExc_TypeError, "%U() takes %zu positional argument%s but %zd %s given",
                     m.qualname.ptr(), total, total == 1 ? "" : "s", given, verb);
    else
        PyErr_Format(PyExc_TypeError, "%U() takes from %zu to %zu positional arguments but %zd %s given",
                     m.qualname.ptr(), required, total, given, verb);
    return nullptr;
}

PyObject* missing(const method_state& m, const char* const* names, std::size_t count) {
    object list = quoted_list(names, count);
    if (list)
        PyErr_Format(PyExc_TypeError, "%U() missing %zu required positional argument%s: %U",
                     m.qualname.ptr(), count, count == 1 ? "" : "s", list.ptr());
    return nullptr;
}

std::size_t param_index(const method_def& def, PyObject* keyword) {
    for (std::size_t i = 0; i < def.count(); ++i)
        if (PyUnicode_CompareWithASCIIString(keyword, def.params[i].name) == 0) return i;
    return max_params;
}

PyObject* call_method(PyObject* self, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    const method_state& m = as_method(self);
    const method_def& def = *m.def;
    const std::size_t count = def.count();
    const Py_ssize_t positional = PyVectorcall_NARGS(nargsf);
    if (static_cast<std::size_t>(positional) > count) return too_many_positional(m, positional);

    frame f{m.globals};
    for (Py_ssize_t i = 0; i < positional; ++i) f.args[i] = args[i];

    const Py_ssize_t keywords = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject* keyword = PyTuple_GET_ITEM(kwnames, k);
        const std::size_t i = param_index(def, keyword);
        if (i == max_params) {
            PyErr_Format(PyExc_TypeError, "%U() got an unexpected keyword argument '%S'", m.qualname.ptr(), keyword);
            return nullptr;
        }
        if (f.args[i]) {
            PyErr_Format(PyExc_TypeError, "%U() got multiple values for argument '%S'", m.qualname.ptr(), keyword);
            return nullptr;
        }
        f.args[i] = args[positional + k];
    }

    const char* absent[max_params];
    std::size_t absent_count = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (f.args[i]) continue;
        if (def.params[i].kind == param::fallback::required)
            absent[absent_count++] = def.params[i].name;
        else
            f.args[i] = m.defaults[i];
    }
    if (absent_count) return missing(m, absent, absent_count);

    object result = def.fn(f);
    if (!result && !PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "%U() failed without an error", m.qualname.ptr());
    return result.release();
}

// Looked up on an instance, a method binds to it like a plain function.
PyObject* bind(PyObject* self, PyObject* instance, PyObject*) {
    if (!instance || instance == Py_None) return object::borrow(self).release();
    return PyMethod_New(self, instance);
}

int traverse(PyObject* self, visitproc visit, void* arg) {
    method_state& m = as_method(self);
    Py_VISIT(Py_TYPE(self));
    Py_VISIT(m.globals.ptr());
    return 0;
}

int clear(PyObject* self) {
    as_method(self).globals = {};
    return 0;
}

void dealloc(PyObject* self) {
    object type = object::steal(reinterpret_cast<PyObject*>(Py_TYPE(self)));  // instances own their heap type
    PyObject_GC_UnTrack(self);
    as_method(self).~method_state();
    PyObject_GC_Del(self);
}

PyObject* repr(PyObject* self) { return PyUnicode_FromFormat("<function %U at %p>", as_method(self).qualname.ptr(), self); }

PyObject* get_name(PyObject* self, void*) { return object(as_method(self).name).release(); }
PyObject* get_qualname(PyObject* self, void*) { return object(as_method(self).qualname).release(); }
PyObject* get_module(PyObject*, void*) { return PyUnicode_FromString("Launcher"); }

PyGetSetDef getset[] = {
    {"__name__", get_name, nullptr, nullptr, nullptr},
    {"__qualname__", get_qualname, nullptr, nullptr, nullptr},
    {"__module__", get_module, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMemberDef members[] = {
    {"__vectorcalloffset__", T_PYSSIZET, offsetof(method_object, state), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_call, reinterpret_cast<void*>(PyVectorcall_Call)},
    {Py_tp_descr_get, reinterpret_cast<void*>(bind)},
    {Py_tp_traverse, reinterpret_cast<void*>(traverse)},
    {Py_tp_clear, reinterpret_cast<void*>(clear)},
    {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_getset, getset},
    {Py_tp_members, members},
    {0, nullptr},
};

PyType_Spec spec = {
    "Launcher.method",
    sizeof(method_object),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL | Py_TPFLAGS_METHOD_DESCRIPTOR |
        Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION,
    slots,
};

object default_value(const param& p) {
    switch (p.kind) {
        case param::fallback::none: return none();
        case param::fallback::text: return str(p.text);
        case param::fallback::required: break;
    }
    return none();
}

}  // namespace

object make_method_type() { return object::steal(PyType_FromSpec(&spec)); }

object stored_name(const char* class_name, const char* name) {
    const std::size_t length = strlen(name);
    const bool is_private = length > 2 && name[0] == '_' && name[1] == '_' &&
                            !(name[length - 1] == '_' && name[length - 2] == '_');
    if (!is_private) return str(name);
    while (*class_name == '_') ++class_name;
    return object::steal(PyUnicode_FromFormat("_%s%s", class_name, name));
}

object make_method(handle type, handle globals, const char* class_name, const method_def& def) {
    if (!type || !globals) return {};
    auto* tp = reinterpret_cast<PyTypeObject*>(type.ptr());
    object self = object::steal(tp->tp_alloc(tp, 0));
    if (!self) return {};
    // The allocation is zero-filled and already tracked by the collector,
    // which sees null members until they are set.
    method_state* m = new (&reinterpret_cast<method_object*>(self.ptr())->state) method_state{
        call_method, &def, object::borrow(globals.ptr()), str(def.name),
        object::steal(PyUnicode_FromFormat("%s.%s", class_name, def.name)), {}};
    for (std::size_t i = 0; i < def.count(); ++i)
        if (def.params[i].kind != param::fallback::required && !(m->defaults[i] = default_value(def.params[i]))) return {};
    if (!m->name || !m->qualname) return {};
    return self;
}

}  // namespace py

namespace py {

object frame::global(const char* name) const {
    object key = str(name);
    if (!key) return {};
    PyObject* value = PyDict_GetItemWithError(globals.ptr(), key.ptr());
    if (!value && !PyErr_Occurred()) value = PyDict_GetItemWithError(PyEval_GetBuiltins(), key.ptr());
    if (!value && !PyErr_Occurred()) PyErr_Format(PyExc_NameError, "name '%s' is not defined", name);
    return object::borrow(value);
}

}  // namespace py
