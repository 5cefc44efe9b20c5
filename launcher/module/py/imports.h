// SPDX-License-Identifier: GPL-2.0-or-later
// The import statements a module body runs.
#pragma once

#include "object.h"

#include <cstddef>

namespace py {

// A run of import statements, each a module name, the names it imports and
// an empty name: "from <module> import <names>" binds each name in `ns`
// under its own name, and a module without names is "import <module>",
// binding the module. A name the module lacks raises ImportError
// "cannot import name <name>".
[[nodiscard]] bool run_imports(handle ns, const name* statements, std::size_t count);

template <std::size_t N>
[[nodiscard]] bool run_imports(handle ns, const name (&statements)[N]) {
    return run_imports(ns, statements, N);
}

// The module itself, imported now (as `import <module>` inside a function).
object import(handle ns, name module);

}  // namespace py
