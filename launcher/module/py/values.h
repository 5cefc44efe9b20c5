// Making Python values and asking simple questions about them.
#pragma once

#include "object.h"

namespace py {

inline object str(const char* utf8) { return object::steal(PyUnicode_FromString(utf8)); }
inline object bytes(const char* data) { return object::steal(PyBytes_FromString(data)); }
inline object integer(long value) { return object::steal(PyLong_FromLong(value)); }
inline object boolean(bool value) { return object::borrow(value ? Py_True : Py_False); }
inline object none() { return object::borrow(Py_None); }
inline object list() { return object::steal(PyList_New(0)); }
inline object dict() { return object::steal(PyDict_New()); }

template <class... Items>
object tuple(const Items&... items) {
    if ((!items || ...)) return {};
    return object::steal(PyTuple_Pack(sizeof...(items), items.ptr()...));
}

[[nodiscard]] inline bool append(handle list, handle item) {
    return list && item && PyList_Append(list.ptr(), item.ptr()) == 0;
}

// Truth, comparisons and sizes answer -1 when they fail (error set).
inline int truth(handle h) { return h ? PyObject_IsTrue(h.ptr()) : -1; }
inline int equal(handle a, handle b) {
    return a && b ? PyObject_RichCompareBool(a.ptr(), b.ptr(), Py_EQ) : -1;
}
inline int less(handle a, handle b) {
    return a && b ? PyObject_RichCompareBool(a.ptr(), b.ptr(), Py_LT) : -1;
}
inline int greater(handle a, handle b) {
    return a && b ? PyObject_RichCompareBool(a.ptr(), b.ptr(), Py_GT) : -1;
}
inline Py_ssize_t size(handle h) { return h ? PyObject_Size(h.ptr()) : -1; }
// `item in container`.
inline int contains(handle container, handle item) {
    return container && item ? PySequence_Contains(container.ptr(), item.ptr()) : -1;
}

// str(h): the object's text form.
inline object str_of(handle h) { return object::steal(h ? PyObject_Str(h.ptr()) : nullptr); }

inline object operator+(handle a, handle b) {
    return object::steal(a && b ? PyNumber_Add(a.ptr(), b.ptr()) : nullptr);
}
inline object operator-(handle a, handle b) {
    return object::steal(a && b ? PyNumber_Subtract(a.ptr(), b.ptr()) : nullptr);
}

inline object handle::operator[](const char* key) const { return (*this)[str(key)]; }
inline bool handle::set_item(const char* key, handle value) const {
    return set_item(str(key), value);
}

// Raises `type` with `message` and returns the null object that reports it.
inline object raise(PyObject* type, const char* message) {
    PyErr_SetString(type, message);
    return {};
}

// `except type:` around a step that gave `result`: 0 when it succeeded, 1
// when it failed with `type` (the error is then cleared), -1 when it failed
// with anything else (the error stays set and goes on to the caller).
inline int except(handle result, PyObject* type = PyExc_Exception) {
    if (result) return 0;
    if (!PyErr_ExceptionMatches(type)) return -1;
    PyErr_Clear();
    return 1;
}

// Takes over the error that is set, as `except ... as e` does: returns the
// exception object and clears the error.
inline object caught() {
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    object owned_type = object::steal(type), owned_traceback = object::steal(traceback);
    if (value && traceback) PyException_SetTraceback(value, traceback);
    return object::steal(value);
}

}  // namespace py
