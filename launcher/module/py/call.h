// Calling Python objects with positional and keyword arguments:
//     session.attr("open")(cls, py::kw("settings", py::boolean(true)))
#pragma once

#include "values.h"

#include <type_traits>

namespace py {

struct kwarg {
    const char* name;
    handle value;
};

inline kwarg kw(const char* name, handle value) { return {name, value}; }

namespace detail {

template <class T>
constexpr bool is_kwarg = std::is_same_v<T, kwarg>;

inline PyObject* value_of(handle h) { return h.ptr(); }
inline PyObject* value_of(const kwarg& k) { return k.value.ptr(); }

}  // namespace detail

template <class... Args>
object handle::operator()(const Args&... args) const {
    constexpr std::size_t count = sizeof...(Args);
    constexpr std::size_t keywords = (std::size_t{0} + ... + (detail::is_kwarg<Args> ? 1 : 0));
    constexpr std::size_t positional = count - keywords;
    {
        // Keyword arguments must follow every positional one.
        constexpr bool flags[] = {false, detail::is_kwarg<Args>...};
        static_assert([&] {
            for (std::size_t i = 1 + positional; i <= count; ++i)
                if (!flags[i]) return false;
            return true;
        }(), "keyword arguments go last");
    }
    if (!p_) return {};
    // Slot 0 stays free so the callee may use it (PY_VECTORCALL_ARGUMENTS_OFFSET).
    PyObject* argv[count + 1] = {nullptr, detail::value_of(args)...};
    for (std::size_t i = 1; i <= count; ++i)
        if (!argv[i]) return {};
    object names;
    if constexpr (keywords > 0) {
        names = object::steal(PyTuple_New(keywords));
        if (!names) return {};
        std::size_t k = 0;
        auto add_name = [&](const auto& arg) {
            if constexpr (detail::is_kwarg<std::decay_t<decltype(arg)>>) {
                PyObject* name = PyUnicode_FromString(arg.name);
                if (!name) return false;
                PyTuple_SET_ITEM(names.ptr(), k++, name);  // the tuple takes it over
            }
            return true;
        };
        if (!(add_name(args) && ...)) return {};
    }
    return object::steal(PyObject_Vectorcall(p_, argv + 1, positional | PY_VECTORCALL_ARGUMENTS_OFFSET,
                                             names.ptr()));
}

// pattern.format(args...), as Python's str.format does it.
template <class... Args>
object format(const char* pattern, const Args&... args) {
    return str(pattern).attr("format")(args...);
}

}  // namespace py
