// SPDX-License-Identifier: GPL-2.0-or-later
// Making Python values and asking simple questions about them.
#pragma once

#include "object.h"

namespace py {

namespace detail {
PyObject* new_integer(long value);
PyObject* new_list();
PyObject* new_dict();
PyObject* new_bytes(name text);
PyObject* pack(PyObject* const* items, Py_ssize_t count);
PyObject* binary(PyObject* a, PyObject* b, int op);  // + or -
PyObject* text_of(PyObject* o);
PyObject* numbered(name prefix, long n);
int compare(PyObject* a, PyObject* b, int op);
int truth(PyObject* o);
int contains(PyObject* container, PyObject* item);
bool append(PyObject* list, PyObject* item);
Py_ssize_t size(PyObject* o);
}  // namespace detail

// The table's text as its interned str. This and the constants below live
// for good: nothing needs to hold them.
inline object str(name text) { return object::kept(object_of(text)); }
inline object boolean(bool value) { return object::kept(value ? true_object() : false_object()); }
inline object none() { return object::kept(none_object()); }

inline object bytes(name text) { return object::kept(detail::new_bytes(text)); }
inline object integer(long value) { return object::kept(detail::new_integer(value)); }
inline object list() { return object::kept(detail::new_list()); }
inline object dict() { return object::kept(detail::new_dict()); }
template <class... Items>
object tuple(const Items&... items) {
    PyObject* const all[] = {handle(items).ptr()...};
    return object::kept(detail::pack(all, sizeof...(items)));
}

// "entry_" and 3 give the str "entry_3", made once for each small number.
inline object numbered(name prefix, long n) { return object::kept(detail::numbered(prefix, n)); }

[[nodiscard]] inline bool append(handle list, handle item) { return detail::append(list.ptr(), item.ptr()); }

// Truth, comparisons and sizes answer -1 when they fail (error set).
inline int truth(handle h) { return detail::truth(h.ptr()); }
inline int equal(handle a, handle b) { return detail::compare(a.ptr(), b.ptr(), Py_EQ); }
inline int less(handle a, handle b) { return detail::compare(a.ptr(), b.ptr(), Py_LT); }
inline int greater(handle a, handle b) { return detail::compare(a.ptr(), b.ptr(), Py_GT); }
inline Py_ssize_t size(handle h) { return detail::size(h.ptr()); }
// `item in container`.
inline int contains(handle container, handle item) { return detail::contains(container.ptr(), item.ptr()); }

// str(h): the object's text form.
inline object str_of(handle h) { return object::kept(detail::text_of(h.ptr())); }

inline object operator+(handle a, handle b) { return object::kept(detail::binary(a.ptr(), b.ptr(), '+')); }
inline object operator-(handle a, handle b) { return object::kept(detail::binary(a.ptr(), b.ptr(), '-')); }

// Raises `type` with the table's text and returns the null object that
// reports it.
object raise(PyObject* type, name message);

}  // namespace py
