// SPDX-License-Identifier: GPL-2.0-or-later
// References to Python objects, and the operations method bodies are
// written in.
//
// `handle` borrows: it never changes a reference count. `object` is a
// result: the reference it stands for belongs to the current call, which
// drops all of them when it returns (`scope`), so a body holds its results
// without clean-up code of its own. `ref` owns one reference for as long as
// it lives, for what outlives a call.
//
// Every operation returns an `object` (or a bool for operations without a
// value); a null result means the operation failed and the Python error is
// set. The pending error is what every operation looks at first: once a
// step failed, every later one does nothing, so the first error reaches the
// caller unchanged and nothing runs in the interpreter while an error is set.
// The module keeps its own record of it (`failed()`), set by every operation
// that fails and cleared where the error is, so that looking is a load, not
// a call into the interpreter.
//
// The operations live out of line (ops.cpp), so a call site stays a few
// instructions; names are places in the name table (names.h).
#pragma once

#include "names.h"

#include <cstddef>
#include <utility>

namespace py {

class object;

namespace detail {

// Whether the error of the running call is pending (`failed()`).
extern bool pending;

// Hands the new reference `o` (null: failed, error set) to the current call
// and returns it. Each operation below returns what it made this way, or
// null with the error set; none acts while an error is pending.
PyObject* keep(PyObject* o);

PyObject* get_attr(PyObject* o, name n);
bool set_attr(PyObject* o, name n, PyObject* value);
PyObject* get_item(PyObject* o, PyObject* key);
PyObject* get_named_item(PyObject* o, name key);
bool set_item(PyObject* o, PyObject* key, PyObject* value);
bool set_named_item(PyObject* o, name key, PyObject* value);
PyObject* sequence_item(PyObject* o, Py_ssize_t index);

// The references the current calls hold, innermost last.
extern Py_ssize_t kept_count;
void drop_kept(Py_ssize_t from);

#ifdef Py_REF_DEBUG
// The reference-debug build checks that an object is used only while its
// call holds it: each place among the kept references counts its drops,
// and an object remembers its place and that count when it was kept.
struct kept_place {
    Py_ssize_t at = -1;  // -1: not kept (borrowed, or kept for good)
    unsigned drops = 0;
};
// The place of `p` if it was the last one kept and not yet taken (taking it).
kept_place take_place(PyObject* p);
// Stops the process if the place has been dropped since.
void check_place(const kept_place& place);
// Stops the process if the record of the pending error and the
// interpreter's error indicator disagree.
void check_record();
#endif

}  // namespace detail

class handle {
public:
    constexpr handle() = default;
    constexpr handle(PyObject* p) : p_(p) {}

    PyObject* ptr() const {
#ifdef Py_REF_DEBUG
        detail::check_place(place_);
#endif
        return p_;
    }
    explicit operator bool() const { return p_ != nullptr; }

    object attr(name n) const;
    [[nodiscard]] bool set_attr(name n, handle value) const { return detail::set_attr(ptr(), n, value.ptr()); }

    object operator[](handle key) const;
    object operator[](name key) const;
    object at(Py_ssize_t index) const;  // sequence item
    [[nodiscard]] bool set_item(handle key, handle value) const {
        return detail::set_item(ptr(), key.ptr(), value.ptr());
    }
    [[nodiscard]] bool set_item(name key, handle value) const { return detail::set_named_item(ptr(), key, value.ptr()); }

    // Calls the object; arguments are handles, then at most one keyword
    // argument made with py::kw().
    template <class... Args>
    object operator()(const Args&... args) const;

    // self.method(args...), without making a bound method.
    template <class... Args>
    object call(name method, const Args&... args) const;

protected:
    PyObject* p_ = nullptr;
#ifdef Py_REF_DEBUG
    detail::kept_place place_;
#endif
};

class object : public handle {
public:
    object() = default;
    // The current call takes a reference of its own to what `h` borrows.
    object(handle h);
    // Takes over the new reference `p` for the current call.
    static object steal(PyObject* p) { return kept(detail::keep(p)); }
    // What an operation returned: the current call holds it already.
    static object kept(PyObject* p) {
        object o;
        o.p_ = p;
#ifdef Py_REF_DEBUG
        o.place_ = detail::take_place(p);
#endif
        return o;
    }
};

// Drops, when it goes away, every result made while it lived: a method call
// has one, and so may each round of a loop that makes many.
class scope {
public:
    scope() = default;
    scope(const scope&) = delete;
    scope& operator=(const scope&) = delete;
    ~scope() { detail::drop_kept(from_); }

private:
    Py_ssize_t from_ = detail::kept_count;
};

// One reference, owned for as long as the ref lives.
class ref : public handle {
public:
    ref() = default;
    ref(handle h) : handle(h.ptr()) { Py_XINCREF(p_); }  // a place of its own: not checked
    ref(const ref& o) : handle(o.p_) { Py_XINCREF(p_); }
    ref& operator=(ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ref() { Py_XDECREF(p_); }
};

inline object handle::attr(name n) const { return object::kept(detail::get_attr(ptr(), n)); }
inline object handle::operator[](handle key) const { return object::kept(detail::get_item(ptr(), key.ptr())); }
inline object handle::operator[](name key) const { return object::kept(detail::get_named_item(ptr(), key)); }
inline object handle::at(Py_ssize_t index) const { return object::kept(detail::sequence_item(ptr(), index)); }

// Whether a step failed: the error is pending. (Only where the interpreter
// answers null both for "not there" and for a failure, as a dict lookup does,
// does the layer ask the interpreter itself, PyErr_Occurred().)
inline bool failed() { return detail::pending; }

// Where the interpreter calls into the module (a method, the module body):
// the call's record of the pending error starts clear, and the caller's
// comes back when it returns (the error itself goes to the caller).
class entry {
public:
    entry() { detail::pending = false; }
    entry(const entry&) = delete;
    entry& operator=(const entry&) = delete;
    ~entry() {
#ifdef Py_REF_DEBUG
        detail::check_record();
#endif
        detail::pending = outer_;
    }

private:
    bool outer_ = detail::pending;
};

}  // namespace py
