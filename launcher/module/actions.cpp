// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions.h"

#include "py/call.h"
#include "py/steps.h"

namespace launcher {

// Each entry binds its key to the attribute of `self` named in the entry, looked up now. A key
// that appears twice keeps the later method, since the dict holds one value per key.
py::object action_map(const py::frame& f, py::handle self, const action* table, std::size_t count) {
    LET(action_map_class, f.global("ActionMap"));
    LET(contexts, py::list());
    TRY(py::append(contexts, py::str("TarnixAction")));
    LET(bindings, py::dict());
    for (std::size_t i = 0; i < count; ++i) {
        TRY(bindings.set_item(table[i].key, self.attr(table[i].method)));
    }
    return action_map_class(contexts, bindings, py::integer(-1));
}

bool add_hooks(py::handle self, const hook* table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        LET(hooks, self.attr(table[i].list));
        TRY(py::append(hooks, self.attr(table[i].method)));
    }
    // The result is true only when no step above left an error, so a failed lookup or append makes
    // the whole registration false.
    return !py::failed();
}

py::object exit(const py::frame& f) {
    auto [self] = f.params<1>();
    // The result of close is dropped, and the caller gets None.
    TRY(self.call("close"));
    return py::none();
}

}  // namespace launcher
