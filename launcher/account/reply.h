// A portal reply body as the handlers read it.
#pragma once

#include "../module/py/method.h"

namespace launcher::account {

// The body as text: under PY3 it arrives as bytes and is decoded as UTF-8
// (strict), so a body that is not UTF-8 fails here, before any handler
// guard, and reaches the error handler of the request.
py::object reply_text(const py::frame& f, py::handle data);

// The part of a reply handler that works on the reply text; any Exception
// it raises ends the chain with "Login Failed.".
using guarded_step = py::object (*)(const py::frame& f, py::handle self, py::handle text);

// A reply handler (f holds the screen and the reply body): nothing once the
// screen is closed; else the body decoded outside the guard, then `step`
// inside it.
py::object handle_reply(const py::frame& f, guarded_step step);

}  // namespace launcher::account
