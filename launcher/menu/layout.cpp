#include "layout.h"

#include "../module/py/call.h"

namespace launcher::menu {

layout answered_layout(const py::frame& f) { return py::truth(f.global("isHD")()) > 0 ? hd : fhd; }

}  // namespace launcher::menu
