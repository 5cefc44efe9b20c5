// SPDX-License-Identifier: GPL-2.0-or-later
// A field of a portal reply.
#pragma once

#include "py/method.h"

namespace launcher {

// json.loads(text)["js"][key], with `json` looked up when it runs.
py::object reply_field(const py::frame& f, py::handle text, py::name key);

}  // namespace launcher
