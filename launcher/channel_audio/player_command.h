// The command line that starts the audio player for one stream.
#pragma once

#include "../module/py/object.h"

namespace launcher {

// "aurivox URL SINK VOLUME", each value in its text form and quoted for
// /bin/sh, so that whatever characters the portal puts in the address it
// reaches the player as one argument and nothing else runs.
py::object player_command(py::handle url, py::handle sink, py::handle volume);

}  // namespace launcher
