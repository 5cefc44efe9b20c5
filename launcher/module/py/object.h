// Owning and borrowed references to Python objects, and the operations
// method bodies are written in.
//
// `handle` borrows: it never changes a reference count. `object` owns one
// reference and drops it when it goes away. Every operation returns an
// `object` (or a bool for operations without a value); a null result means
// the operation failed and the Python error is set. The pending error is
// what every operation looks at first: once a step failed, every later one
// does nothing, so the first error reaches the caller unchanged and nothing
// runs in the interpreter while an error is set.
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

// Each returns a new reference, or null with the error set; none acts while
// an error is pending.
PyObject* get_attr(PyObject* o, name n);
bool set_attr(PyObject* o, name n, PyObject* value);
PyObject* get_item(PyObject* o, PyObject* key);
bool set_item(PyObject* o, PyObject* key, PyObject* value);
PyObject* sequence_item(PyObject* o, Py_ssize_t index);
// argv has a free slot before it; `keyword` >= 0 names the last argument.
PyObject* call(PyObject* callable, PyObject** argv, std::size_t positional, int keyword);
PyObject* call_method(name method, PyObject** argv, std::size_t positional, int keyword);
void drop(PyObject* o);

}  // namespace detail

class handle {
public:
    constexpr handle() = default;
    constexpr handle(PyObject* p) : p_(p) {}

    PyObject* ptr() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    object attr(name n) const;
    [[nodiscard]] bool set_attr(name n, handle value) const { return detail::set_attr(p_, n, value.p_); }

    object operator[](handle key) const;
    object operator[](name key) const;
    object at(Py_ssize_t index) const;  // sequence item
    [[nodiscard]] bool set_item(handle key, handle value) const { return detail::set_item(p_, key.p_, value.p_); }
    [[nodiscard]] bool set_item(name key, handle value) const {
        return detail::set_item(p_, object_of(key), value.p_);
    }

    // Calls the object; arguments are handles, then at most one keyword
    // argument made with py::kw().
    template <class... Args>
    object operator()(const Args&... args) const;

    // self.method(args...), without making a bound method.
    template <class... Args>
    object call(name method, const Args&... args) const;

protected:
    PyObject* p_ = nullptr;
};

class object : public handle {
public:
    object() = default;
    // Takes a reference of its own to what `h` borrows.
    object(handle h) : handle(h.ptr()) { Py_XINCREF(p_); }
    static object steal(PyObject* p) {
        object o;
        o.p_ = p;
        return o;
    }
    static object borrow(PyObject* p) { return object(handle(p)); }
    object(const object& o) : handle(o.p_) { Py_XINCREF(p_); }
    object(object&& o) noexcept : handle(std::exchange(o.p_, nullptr)) {}
    object& operator=(object o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    [[gnu::always_inline]] ~object() { detail::drop(p_); }

    // Hands the reference over to the caller (to return it to Python).
    PyObject* release() { return std::exchange(p_, nullptr); }
};

inline object handle::attr(name n) const { return object::steal(detail::get_attr(p_, n)); }
inline object handle::operator[](handle key) const { return object::steal(detail::get_item(p_, key.p_)); }
inline object handle::operator[](name key) const { return object::steal(detail::get_item(p_, object_of(key))); }
inline object handle::at(Py_ssize_t index) const { return object::steal(detail::sequence_item(p_, index)); }

// Whether a step failed: the error is pending.
inline bool failed() { return PyErr_Occurred() != nullptr; }

}  // namespace py
