// A portal reply body as the handlers read it.
#pragma once

#include "../module/py/method.h"

namespace launcher::account {

// The body as text: under PY3 it arrives as bytes and is decoded as UTF-8
// (strict), so a body that is not UTF-8 fails here, before any handler
// guard, and reaches the error handler of the request.
py::object reply_text(const py::frame& f, py::handle data);

}  // namespace launcher::account
