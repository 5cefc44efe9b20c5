// SPDX-License-Identifier: GPL-2.0-or-later
// Calling Python objects with positional arguments and one keyword:
//     session.call("open", cls, py::kw("settings", py::boolean(true)))
#pragma once

#include "values.h"

#include <type_traits>

namespace py {

// A keyword argument as the call templates take it: the keyword's index and the value. At most one
// is allowed, and it must come last.
struct kwarg {
    keyword key;
    handle value;
};

inline kwarg kw(keyword key, handle value) { return {key, value}; }

namespace detail {

// argv has a free slot before it; `keyword` >= 0 names the last argument.
PyObject* call(PyObject* callable, PyObject** argv, std::size_t positional, int keyword);
// Like `call`, except that argv[0] holds self and `method` is looked up on it.
PyObject* call_method(name method, PyObject** argv, std::size_t positional, int keyword);

// The common calls, their arguments passed in registers.
PyObject* call_positional(PyObject* callable);
PyObject* call_positional(PyObject* callable, PyObject* a);
PyObject* call_method_positional(PyObject* self, name method);
PyObject* call_method_positional(PyObject* self, name method, PyObject* a);
PyObject* call_method_positional(PyObject* self, name method, PyObject* a, PyObject* b);

template <class T>
constexpr bool is_kwarg = std::is_same_v<T, kwarg>;

inline PyObject* value_of(handle h) { return h.ptr(); }
inline PyObject* value_of(const kwarg& k) { return k.value.ptr(); }

// The `keyword_of` overloads walk to the final argument and give -1 when it is not a kwarg, or
// else that keyword's index.
inline int keyword_of() { return -1; }
inline int keyword_of(const kwarg& k) { return k.key.index; }
template <class First, class... Rest>
int keyword_of(const First&, const Rest&... rest) {
    return keyword_of(rest...);
}

template <class... Args>
constexpr std::size_t positional_count() {
    // `last` is shifted by one so the array is never empty and last[sizeof...(Args)] is the final
    // argument's flag. For example, (a, kw(k, v)) gives keywords 1, last {false, false, true} and
    // 1 positional.
    constexpr std::size_t keywords = (std::size_t{0} + ... + (is_kwarg<Args> ? 1 : 0));
    constexpr bool last[] = {false, is_kwarg<Args>...};
    static_assert(keywords == 0 || (keywords == 1 && last[sizeof...(Args)]), "one keyword argument, last");
    return sizeof...(Args) - keywords;
}

}  // namespace detail

template <class... Args>
object handle::operator()(const Args&... args) const {
    constexpr std::size_t positional = detail::positional_count<Args...>();
    // With no keyword and at most one argument, the register overloads are used and no array is
    // built.
    if constexpr (positional == sizeof...(Args) && positional <= 1) {
        return object::kept(detail::call_positional(ptr(), detail::value_of(args)...));
    } else {
        // Slot 0 stays free so the callee may use it (PY_VECTORCALL_ARGUMENTS_OFFSET).
        PyObject* argv[] = {nullptr, detail::value_of(args)...};
        // argv + 1 hands over the arguments after the free slot, and a keyword value, if any, is
        // the last of them.
        return object::kept(detail::call(ptr(), argv + 1, positional, detail::keyword_of(args...)));
    }
}

template <class... Args>
object handle::call(name method, const Args&... args) const {
    constexpr std::size_t positional = detail::positional_count<Args...>();
    // Up to two positional arguments go through the register overloads, with self passed apart
    // from them.
    if constexpr (positional == sizeof...(Args) && positional <= 2) {
        return object::kept(detail::call_method_positional(ptr(), method, detail::value_of(args)...));
    } else {
        // Self sits right after the free slot and counts as one positional argument. A method call
        // with no positional arguments and one keyword therefore passes positional 1 and two
        // entries.
        PyObject* argv[] = {nullptr, ptr(), detail::value_of(args)...};
        return object::kept(detail::call_method(method, argv + 1, 1 + positional, detail::keyword_of(args...)));
    }
}

}  // namespace py
