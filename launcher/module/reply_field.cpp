// SPDX-License-Identifier: GPL-2.0-or-later
#include "reply_field.h"

#include "py/call.h"

namespace launcher {

py::object reply_field(const py::frame& f, py::handle text, py::name key) {
    return f.global("json").call("loads", text)["js"][key];
}

}  // namespace launcher
