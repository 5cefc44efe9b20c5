// SPDX-License-Identifier: GPL-2.0-or-later
#include "player_command.h"

#include "../module/py/steps.h"
#include "../module/py/text.h"
#include "../module/py/values.h"

namespace launcher {
namespace {

// str(value) with each ' written as '"'"': between single quotes /bin/sh
// takes the whole as one word and expands nothing in it.
py::object shell_word(py::handle value) {
    LET(text, py::str_of(value));
    return py::replaced(text, "'", "'\"'\"'");
}

}  // namespace

py::object player_command(py::handle url, py::handle sink, py::handle volume) {
    LET(url_word, shell_word(url));
    LET(sink_word, shell_word(sink));
    LET(volume_word, shell_word(volume));
    return py::concat(py::str("aurivox '"), url_word, py::str("' '"), sink_word, py::str("' '"), volume_word,
                      py::str("'"));
}

int startable(py::handle cmd, py::object& reason) { return py::program_argument(cmd, reason); }

}  // namespace launcher
