// The key binding every screen registers: one action map over the plug-in's
// action context.
#pragma once

#include "py/method.h"

#include <cstddef>

namespace launcher {

struct action {
    py::name key, method;
};

// ActionMap(["TarnixAction"], {key: self.method, ...}, -1), with ActionMap
// looked up first and the bound methods taken in table order.
py::object action_map(const py::frame& f, py::handle self, const action* table, std::size_t count);

template <std::size_t N>
py::object action_map(const py::frame& f, py::handle self, const action (&table)[N]) {
    return action_map(f, self, table, N);
}

}  // namespace launcher
