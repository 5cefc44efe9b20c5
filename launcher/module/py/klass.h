// Making classes the way a class statement makes them.
#pragma once

#include "method.h"

#include <cstddef>

namespace py {

struct class_def {
    name id;
    const method_def* methods;
    std::size_t count;

    template <std::size_t N>
    consteval class_def(const char* n, const method_def (&m)[N]) : id(n), methods(m), count(N) {}
};

// Builds the class `def` with the tuple `bases` (not empty): the most derived metaclass
// of the bases makes it from the namespace its __prepare__ gives, holding
// __module__, __qualname__ and the methods in table order. Methods look
// module-level names up in `globals`.
object make_class(handle method_type, handle globals, const class_def& def, handle bases);

}  // namespace py
