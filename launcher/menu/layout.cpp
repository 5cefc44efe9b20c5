// SPDX-License-Identifier: GPL-2.0-or-later
// Twin: VexiloLauncher (the isHD() calls of buildSkin and activeBox) in bench/launcher/plain.py, the same host calls in the same order.
#include "layout.h"

#include "../module/py/call.h"

namespace launcher::menu {

layout answered_layout(const py::frame& f) { return py::truth(f.global("isHD")()) > 0 ? hd : fhd; }

}  // namespace launcher::menu
