// The screen's `message` label: progress and failure texts.
#pragma once

#include "../module/py/object.h"

namespace launcher::account {

// Whether the screen is closed: closing takes its components away, the
// message label among them. A reply or failure that arrives after that has
// nothing left to show and ends the chain quietly.
int closed(py::handle self);

// Sets the text only; the label's visibility stays as it is.
py::object say(py::handle self, py::name text);

// A reply handler failed: shows the label with "Login Failed.".
py::object login_failed(py::handle self);

}  // namespace launcher::account
