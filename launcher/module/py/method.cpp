// SPDX-License-Identifier: GPL-2.0-or-later
#include "method.h"

#include "fallbacks.h"
#include "values.h"

#include <new>
#include <string.h>
#include <structmember.h>

namespace py {
namespace {

// The C++ half of a method object, constructed in place after allocation.
struct method_state {
    vectorcallfunc vectorcall;  // first: the interpreter calls through it
    const method_info* def;
    runner run;
    std::size_t index;
    std::size_t count;
    ref globals;
    handle own_name;  // the name table keeps it
    ref qualname;
    handle module_name;  // the name table keeps it
};

struct method_object {
    PyObject_HEAD
    method_state state;
};

method_state& as_method(PyObject* self) { return reinterpret_cast<method_object*>(self)->state; }

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'", as the interpreter lists the
// names at these places of the name table.
object quoted_list(const unsigned short* names, std::size_t count) {
    object text = str("");
    for (std::size_t i = 0; i < count && text; ++i) {
        const char* sep = i == 0 ? "" : count == 2 ? " and " : i + 1 == count ? ", and " : ", ";
        text = text + object::steal(PyUnicode_FromFormat("%s'%U'", sep, name_objects[names[i]]));
    }
    return text;
}

bool too_many_positional(const method_state& m, Py_ssize_t given) {
    const std::size_t total = m.count;
    std::size_t required = 0;
    while (required < total && m.def->params[required].fallback == param::required) ++required;
    const char* verb = given == 1 ? "was" : "were";
    if (required == total)
        PyErr_Format(exception(exc::TypeError), "%U() takes %zu positional argument%s but %zd %s given",
                     m.qualname.ptr(), total, total == 1 ? "" : "s", given, verb);
    else
        PyErr_Format(exception(exc::TypeError),
                     "%U() takes from %zu to %zu positional arguments but %zd %s given", m.qualname.ptr(), required,
                     total, given, verb);
    return false;
}

bool missing(const method_state& m, const unsigned short* names, std::size_t count) {
    object list = quoted_list(names, count);
    if (list)
        PyErr_Format(exception(exc::TypeError), "%U() missing %zu required positional argument%s: %U",
                     m.qualname.ptr(), count, count == 1 ? "" : "s", list.ptr());
    return false;
}

std::size_t param_index(const method_state& m, PyObject* keyword) {
    for (std::size_t i = 0; i < m.count; ++i)
        if (name_objects[m.def->params[i].id] == keyword) return i;
    for (std::size_t i = 0; i < m.count; ++i) {
        const int same = PyObject_RichCompareBool(name_objects[m.def->params[i].id], keyword, Py_EQ);
        if (same) return same < 0 ? max_params + 1 : i;
    }
    return max_params;
}

// What a call that leaves the parameter out gives it: None or a text of
// the table.
handle default_value(const param& p) { return p.fallback == param::none ? none_object() : name_objects[p.fallback]; }

// Binds arguments given by keyword, or in a number other than the
// parameters', as the interpreter binds them for a plain function.
bool bind_arguments(const method_state& m, frame& f, PyObject* const* args, Py_ssize_t positional,
                    PyObject* kwnames) {
    const method_info& def = *m.def;
    // As the interpreter: positional arguments, then keywords, then the count.
    const bool too_many = static_cast<std::size_t>(positional) > m.count;
    for (std::size_t i = 0; i < m.count && i < static_cast<std::size_t>(positional); ++i) f.args[i] = args[i];

    const Py_ssize_t keywords = kwnames ? PyObject_Size(kwnames) : 0;
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject* keyword = PyTuple_GetItem(kwnames, k);
        const std::size_t i = param_index(m, keyword);
        if (i > max_params) return false;
        if (i == max_params) {
            PyErr_Format(exception(exc::TypeError), "%U() got an unexpected keyword argument '%S'",
                         m.qualname.ptr(), keyword);
            return false;
        }
        if (f.args[i]) {
            PyErr_Format(exception(exc::TypeError), "%U() got multiple values for argument '%S'",
                         m.qualname.ptr(), keyword);
            return false;
        }
        f.args[i] = args[positional + k];
    }
    if (too_many) return too_many_positional(m, positional);

    unsigned short absent[max_params];
    std::size_t absent_count = 0;
    for (std::size_t i = 0; i < m.count; ++i) {
        if (f.args[i]) continue;
        if (def.params[i].fallback == param::required)
            absent[absent_count++] = def.params[i].id;
        else
            f.args[i] = default_value(def.params[i]);
    }
    if (absent_count) return missing(m, absent, absent_count);
    return true;
}

PyObject* call_method(PyObject* self, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    const method_state& m = as_method(self);
    const entry call;
    const scope held;  // what the call makes, dropped when it returns
    const Py_ssize_t positional = PyVectorcall_NARGS(nargsf);
    frame f{m.globals};
    if (!kwnames && static_cast<std::size_t>(positional) == m.count) {
        for (std::size_t i = 0; i < m.count; ++i) f.args[i] = args[i];
    } else if (!bind_arguments(m, f, args, positional, kwnames)) {
        detail::pending = true;  // the binding raised it
        return nullptr;
    }
    const handle result = m.run(m.index, f);
    // A body's steps after a failed one did nothing: the first error goes on
    // to the caller as it was raised, whatever the body returned.
    if (failed()) return nullptr;
    if (!result) PyErr_Format(exception(exc::SystemError), "%U() failed without an error", m.qualname.ptr());
    return Py_XNewRef(result.ptr());
}

// A call with a tuple and a dict: the interpreter's own call, which goes on
// through the vectorcall (the tuple call is what a vectorcall type must also
// have; the interpreter turns to it only when asked for this slot itself).
PyObject* call_with_tuple(PyObject* self, PyObject* args, PyObject* kwargs) { return PyObject_Call(self, args, kwargs); }

// Looked up on an instance, a method binds to it like a plain function.
PyObject* bind(PyObject* self, PyObject* instance, PyObject*) {
    if (!instance || instance == none_object()) return Py_NewRef(self);
    return interpreter.bind(self, instance);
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
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    as_method(self).~method_state();
    PyObject_GC_Del(self);
    Py_DECREF(type);  // instances own their heap type
}

PyObject* repr(PyObject* self) { return PyUnicode_FromFormat("<function %U at %p>", as_method(self).qualname.ptr(), self); }

}  // namespace

// The tables are made here, not kept: the interpreter copies what it keeps
// of them, and tables of addresses in the file cost a relocation each.
object make_method_type() {
    PyMemberDef members[] = {
        {"__vectorcalloffset__", T_PYSSIZET, offsetof(method_object, state), READONLY, nullptr},
        {"__name__", T_OBJECT, offsetof(method_object, state.own_name), READONLY, nullptr},
        {"__qualname__", T_OBJECT, offsetof(method_object, state.qualname), READONLY, nullptr},
        {"__module__", T_OBJECT, offsetof(method_object, state.module_name), READONLY, nullptr},
        {nullptr, 0, 0, 0, nullptr},
    };
    PyType_Slot slots[] = {
        {Py_tp_call, reinterpret_cast<void*>(call_with_tuple)},
        {Py_tp_descr_get, reinterpret_cast<void*>(bind)},
        {Py_tp_traverse, reinterpret_cast<void*>(traverse)},
        {Py_tp_clear, reinterpret_cast<void*>(clear)},
        {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
        {Py_tp_repr, reinterpret_cast<void*>(repr)},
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
    return failed() ? object() : object::steal(PyType_FromSpec(&spec));
}

object stored_name(name class_name, name method) {
    if (failed()) return {};
    const char* text = method.text();
    const Py_ssize_t length = text_length(text);
    const bool is_private = length > 2 && text[0] == '_' && text[1] == '_' &&
                            !(text[length - 1] == '_' && text[length - 2] == '_');
    if (!is_private) return str(method);
    const char* owner = class_name.text();
    while (*owner == '_') ++owner;
    return object::steal(PyUnicode_FromFormat("_%s%s", owner, text));
}

object make_method(handle type, handle globals, name class_name, const method_info& def, runner run,
                   std::size_t index) {
    if (failed()) return {};
    object self = object::steal(PyType_GenericAlloc(reinterpret_cast<PyTypeObject*>(type.ptr()), 0));
    if (!self) return {};
    // The allocation is zero-filled and already tracked by the collector,
    // which sees null members until they are set.
    method_state* m = new (&reinterpret_cast<method_object*>(self.ptr())->state) method_state{
        call_method, &def, run, index, def.count(), globals, str(def.id),
        object::steal(PyUnicode_FromFormat("%s.%s", class_name.text(), def.id.text())), str("Launcher")};
    return m->qualname ? self : object();
}

}  // namespace py

namespace py {

object frame::global(name n) const {
    if (failed()) return {};
    PyObject* key = object_of(n);
    PyObject* value = PyDict_GetItemWithError(globals.ptr(), key);
    if (!value && !PyErr_Occurred()) value = PyDict_GetItemWithError(PyEval_GetBuiltins(), key);
    if (!value && !PyErr_Occurred()) PyErr_Format(exception(exc::NameError), "name '%U' is not defined", key);
    if (!value) detail::pending = true;
    return handle(value);
}

}  // namespace py
