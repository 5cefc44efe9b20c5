#include "player_command.h"

#include "../module/py/call.h"

namespace launcher {
namespace {

// str(value) between single quotes, each ' inside written as '"'"': the
// shell takes the whole as one word and expands nothing in it.
py::object sh_quoted(py::handle value) {
    const py::object quote = py::str("'");
    return quote + py::str_of(value).attr("replace")(quote, py::str("'\"'\"'")) + quote;
}

}  // namespace

py::object player_command(py::handle url, py::handle sink, py::handle volume) {
    return py::format("aurivox {} {} {}", sh_quoted(url), sh_quoted(sink), sh_quoted(volume));
}

}  // namespace launcher
