// The screen's `message` label: progress and failure texts.
#pragma once

#include "../module/py/object.h"

namespace launcher::account {

// Sets the text only; the label's visibility stays as it is.
py::object say(py::handle self, const char* text);

// A reply handler failed: shows the label with "Login Failed.".
py::object login_failed(py::handle self);

}  // namespace launcher::account
