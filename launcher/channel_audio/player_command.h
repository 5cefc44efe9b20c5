// SPDX-License-Identifier: GPL-2.0-or-later
// The command line that starts the audio player for one stream.
#pragma once

#include "../module/py/object.h"

namespace launcher {

// "aurivox URL SINK VOLUME", each value in its text form and quoted for
// /bin/sh, so that whatever characters the portal puts in the address it
// reaches the player as one argument and nothing else runs.
py::object player_command(py::handle url, py::handle sink, py::handle volume);

// Whether the shell can be given `cmd` at all: 1 when it can; 0 when it
// cannot (a NUL, text with no UTF-8 form, longer than one argument may be),
// with `reason` set to the text that says why; -1 when the check failed.
int startable(py::handle cmd, py::object& reason);

}  // namespace launcher
