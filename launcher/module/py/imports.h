// The import statements a module body runs.
#pragma once

#include "object.h"

#include <initializer_list>

namespace py {

// from <module> import <names>: binds each name in `ns` under its own name.
// A name the module lacks raises ImportError "cannot import name <name>".
[[nodiscard]] bool import_from(handle ns, name module, std::initializer_list<name> names);

// import <module>, <module>, ...: binds each top-level module in `ns`.
[[nodiscard]] bool import_modules(handle ns, std::initializer_list<name> modules);

// The module itself, imported now (as `import <module>` inside a function).
object import(name module);

}  // namespace py
