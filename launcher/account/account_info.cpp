// The account screen: logs in to the selected portal and shows the
// account's MAC address and expiry.
#include "../module/classes.h"
#include "methods.h"

namespace launcher {
namespace {

using namespace account;

constexpr py::method_def methods[] = {
    {"__init__", {"self", "session"}, init},
    {"callApi", {"self", "url", "callback", py::defaults_to("message", "Please wait....")}, call_api},
    {"errorCall", {"self", py::defaults_to_none("error")}, error_call},
    {"getToken", {"self"}, get_token},
    {"parseToken", {"self", "data"}, parse_token},
    {"emptyCall", {"self", "data"}, empty_call},
    {"checkIFvalide", {"self", "data"}, check_if_valid},
    {"exit", {"self"}, exit},
};

}  // namespace

const py::class_def account_info = py::class_def::of<methods>("AccountInfo");

}  // namespace launcher
