// The method bodies of the account screen, in the order of its class table.
#pragma once

#include "../module/py/method.h"

namespace launcher::account {

// The screen: construction, the result of the account reply, closing.
py::object init(const py::frame& f);
py::object check_if_valid(const py::frame& f);
py::object exit(const py::frame& f);

// The request chain: three portal requests, each sent from the handler of
// the reply before it.
py::object call_api(const py::frame& f);
py::object error_call(const py::frame& f);
py::object get_token(const py::frame& f);
py::object parse_token(const py::frame& f);
py::object empty_call(const py::frame& f);

}  // namespace launcher::account
