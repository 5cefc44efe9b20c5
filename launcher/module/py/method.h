// SPDX-License-Identifier: GPL-2.0-or-later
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

// A parameter: its name's place in the name table, and what a call that
// leaves it out gives it (nothing: it is required; None; or the table's
// text at that place). Places, not names: a method table stays small.
struct param {
    static constexpr unsigned short required = 0xFFFF, none = 0xFFFE;

    unsigned short id = name().index;  // an unused slot: no name
    unsigned short fallback = required;

    constexpr param() = default;
    consteval param(const char* n) : id(name(n).index) {}
    constexpr param(unsigned short n, unsigned short f) : id(n), fallback(f) {}
};

// A parameter whose default is None, or the given text.
consteval param defaults_to_none(const char* n) { return {name(n).index, param::none}; }
consteval param defaults_to(const char* n, const char* text) { return {name(n).index, name(text).index}; }

// What a method body receives: the module namespace it looks names up in,
// and the bound arguments (the instance first).
struct frame {
    handle globals;
    std::array<handle, max_params> args{};

    // The module-level name, looked up now (then among the builtins).
    object global(name n) const;

    template <std::size_t N>
    std::array<handle, N> params() const {
        static_assert(N <= max_params);
        std::array<handle, N> out{};
        for (std::size_t i = 0; i < N; ++i) out[i] = args[i];
        return out;
    }
};

using body = object (*)(const frame&);

// A method as a class's table writes it: name, parameters, body.
struct method_def {
    name id;
    std::array<param, max_params> params;
    body fn;
};

// What the module keeps of a method_def: its body is reached through the
// class's runner by its place in the table, so no table holds an address
// (each would cost a relocation when the module loads).
struct method_info {
    name id;
    std::array<param, max_params> params;

    constexpr std::size_t count() const {
        std::size_t n = 0;
        while (n < max_params && params[n].id != name().index) ++n;
        return n;
    }
};

// Runs the body at `index` of a class's table.
using runner = object (*)(std::size_t index, const frame& f);

// The type of method objects, made once per module.
object make_method_type();

// A method object for `info`, the method at `index` of the class
// `class_name` whose bodies `run` runs, looking module-level names up in
// `globals`.
object make_method(handle type, handle globals, name class_name, const method_info& info, runner run,
                   std::size_t index);

// The name a class body stores the method under (private names are mangled).
object stored_name(name class_name, name method);

}  // namespace py
