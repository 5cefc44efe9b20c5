// Owning and borrowed references to Python objects.
//
// `handle` borrows: it never changes a reference count. `object` owns one
// reference and drops it when it goes away; it is the only place in the
// extension that releases references. Every operation returns an `object`
// (or a bool for operations without a value); a null result means the
// operation failed and the Python error is set. Operations on a null handle
// do nothing and fail again, so a chain such as
// `self.attr("session").attr("open")(cls)` is checked once, at its end.
#pragma once

#include <Python.h>

#include <cstddef>
#include <utility>

namespace py {

class object;
struct kwarg;

class handle {
public:
    constexpr handle() = default;
    constexpr handle(PyObject* p) : p_(p) {}

    PyObject* ptr() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    object attr(const char* name) const;
    [[nodiscard]] bool set_attr(const char* name, handle value) const;

    object operator[](handle key) const;
    object operator[](const char* key) const;
    object at(Py_ssize_t index) const;  // sequence item
    [[nodiscard]] bool set_item(handle key, handle value) const;
    [[nodiscard]] bool set_item(const char* key, handle value) const;

    // Calls the object; arguments are handles, then keyword arguments made
    // with py::kw(). Fails without calling when an argument is null.
    template <class... Args>
    object operator()(const Args&... args) const;

protected:
    PyObject* p_ = nullptr;
};

class object : public handle {
public:
    object() = default;
    static object steal(PyObject* p) {
        object o;
        o.p_ = p;
        return o;
    }
    static object borrow(PyObject* p) {
        Py_XINCREF(p);
        return steal(p);
    }
    object(const object& o) : handle(o.p_) { Py_XINCREF(p_); }
    object(object&& o) noexcept : handle(std::exchange(o.p_, nullptr)) {}
    object& operator=(object o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~object() { Py_XDECREF(p_); }

    // Hands the reference over to the caller (to return it to Python).
    PyObject* release() { return std::exchange(p_, nullptr); }
};

inline object handle::attr(const char* name) const {
    return object::steal(p_ ? PyObject_GetAttrString(p_, name) : nullptr);
}

inline bool handle::set_attr(const char* name, handle value) const {
    return p_ && value && PyObject_SetAttrString(p_, name, value.ptr()) == 0;
}

inline object handle::operator[](handle key) const {
    return object::steal(p_ && key ? PyObject_GetItem(p_, key.ptr()) : nullptr);
}

inline object handle::at(Py_ssize_t index) const {
    return object::steal(p_ ? PySequence_GetItem(p_, index) : nullptr);
}

inline bool handle::set_item(handle key, handle value) const {
    return p_ && key && value && PyObject_SetItem(p_, key.ptr(), value.ptr()) == 0;
}

}  // namespace py
