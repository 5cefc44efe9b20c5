// Table-driven methods: a method is a name, its parameter list and a C++
// body. Method objects behave like plain Python functions stored in a class:
// looked up on an instance they bind to it, every parameter can be passed by
// position or by keyword, and wrong calls raise the interpreter's TypeError.
#pragma once

#include "object.h"

#include <array>
#include <cstddef>

namespace py {

constexpr std::size_t max_params = 4;

struct param {
    enum class fallback : unsigned char { required, none, text };

    const char* name = nullptr;
    fallback kind = fallback::required;
    const char* text = nullptr;

    constexpr param() = default;
    constexpr param(const char* n) : name(n) {}
    constexpr param(const char* n, fallback k, const char* t) : name(n), kind(k), text(t) {}
};

// A parameter whose default is None, or the given text.
constexpr param defaults_to_none(const char* name) { return {name, param::fallback::none, nullptr}; }
constexpr param defaults_to(const char* name, const char* text) { return {name, param::fallback::text, text}; }

// What a method body receives: the module namespace it looks names up in,
// and the bound arguments (the instance first).
struct frame {
    handle globals;
    std::array<handle, max_params> args{};

    // The module-level name, looked up now (then among the builtins).
    object global(const char* name) const;

    template <std::size_t N>
    std::array<handle, N> params() const {
        static_assert(N <= max_params);
        std::array<handle, N> out{};
        for (std::size_t i = 0; i < N; ++i) out[i] = args[i];
        return out;
    }
};

using body = object (*)(const frame&);

struct method_def {
    const char* name;
    std::array<param, max_params> params;
    body fn;

    constexpr std::size_t count() const {
        std::size_t n = 0;
        while (n < max_params && params[n].name) ++n;
        return n;
    }
};

// The type of method objects, made once per module.
object make_method_type();

// A method object for `def`, a member of the class `class_name`, looking
// module-level names up in `globals`.
object make_method(handle type, handle globals, const char* class_name, const method_def& def);

// The name a class body stores `name` under (private names are mangled).
object stored_name(const char* class_name, const char* name);

}  // namespace py
