#include "actions.h"

#include "py/call.h"
#include "py/steps.h"

namespace launcher {

py::object action_map(const py::frame& f, py::handle self, const action* table, std::size_t count) {
    LET(action_map_class, f.global("ActionMap"));
    LET(contexts, py::list());
    TRY(py::append(contexts, py::str("TarnixAction")));
    LET(bindings, py::dict());
    for (std::size_t i = 0; i < count; ++i) {
        LET(bound, self.attr(table[i].method));
        TRY(bindings.set_item(table[i].key, bound));
    }
    LET(priority, py::integer(-1));
    return action_map_class(contexts, bindings, priority);
}

}  // namespace launcher
