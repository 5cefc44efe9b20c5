// SPDX-License-Identifier: GPL-2.0-or-later
// The request headers every portal request starts from.
#pragma once

#include "py/object.h"

namespace launcher {

// A new dict of the four header entries, names and values as bytes.
py::object make_headers();

}  // namespace launcher
