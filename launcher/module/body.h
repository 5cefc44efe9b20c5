// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "py/object.h"

namespace launcher {

// Runs the module body in the namespace `ns`.
[[nodiscard]] bool run_body(py::handle ns);

}  // namespace launcher
