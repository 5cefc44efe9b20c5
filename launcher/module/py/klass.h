// SPDX-License-Identifier: GPL-2.0-or-later
// Making classes the way a class statement makes them.
#pragma once

#include "method.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace py {

struct class_def {
    name id;
    const method_info* methods;
    std::size_t count;
    runner run;

    // The class `n` with the methods of the table `defs`.
    template <const auto& defs>
    static consteval class_def of(const char* n) {
        using table = method_table<defs>;
        return {n, table::infos.data(), table::infos.size(), table::run};
    }

private:
    template <const auto& defs>
    struct method_table {
        template <std::size_t... I>
        static constexpr std::array<method_info, sizeof...(I)> infos_of(std::index_sequence<I...>) {
            return {{{defs[I].id, defs[I].params}...}};
        }
        static constexpr auto infos = infos_of(std::make_index_sequence<std::size(defs)>());

        // Each body called directly: the table's addresses are known here.
        template <std::size_t... I>
        static object run_at(std::size_t index, const frame& f, std::index_sequence<I...>) {
            object result;
            (void)((index == I && (result = defs[I].fn(f), true)) || ...);
            return result;
        }
        static object run(std::size_t index, const frame& f) {
            return run_at(index, f, std::make_index_sequence<std::size(defs)>());
        }
    };

    consteval class_def(const char* n, const method_info* m, std::size_t c, runner r)
        : id(n), methods(m), count(c), run(r) {}
};

// Builds the class `def` with the tuple `bases` (not empty): the most derived metaclass
// of the bases makes it from the namespace its __prepare__ gives, holding
// __module__, __qualname__ and the methods in table order. Methods look
// module-level names up in `globals`.
object make_class(handle method_type, handle globals, const class_def& def, handle bases);

}  // namespace py
