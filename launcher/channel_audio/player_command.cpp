#include "player_command.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"
#include "../module/py/text.h"

namespace launcher {
namespace {

// str(value) between single quotes, each ' inside written as '"'"': the
// shell takes the whole as one word and expands nothing in it.
py::object sh_quoted(py::handle value) {
    LET(text, py::str_of(value));
    LET(inner, text.call("replace", py::str("'"), py::str("'\"'\"'")));
    return py::str("'") + inner + py::str("'");
}

}  // namespace

py::object player_command(py::handle url, py::handle sink, py::handle volume) {
    LET(quoted_url, sh_quoted(url));
    LET(quoted_sink, sh_quoted(sink));
    LET(quoted_volume, sh_quoted(volume));
    return py::format("aurivox {} {} {}", quoted_url, quoted_sink, quoted_volume);
}

int startable(py::handle cmd, py::object& reason) { return py::program_argument(cmd, reason); }

}  // namespace launcher
