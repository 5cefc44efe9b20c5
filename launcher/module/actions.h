// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen registers with the host: its key binding (one action map
// over the plug-in's action context) and its hooks; and `exit`, the method
// the "cancel" key calls.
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

// self.<list>.append(self.<method>): a method the host calls at a moment of
// the screen's life (onLayoutFinish, onClose, ...).
struct hook {
    py::name list, method;
};

bool add_hooks(py::handle self, const hook* table, std::size_t count);

template <std::size_t N>
bool add_hooks(py::handle self, const hook (&table)[N]) {
    return add_hooks(self, table, N);
}

// exit(self): self.close().
py::object exit(const py::frame& f);

}  // namespace launcher
