// The account screen: logs in to the selected portal and shows the
// account's MAC address and expiry.
#include "../module/classes.h"
#include "../module/py/values.h"

namespace launcher {
namespace {

using py::frame;
using py::object;

object init(const frame&) { return py::not_implemented("AccountInfo.__init__"); }
object call_api(const frame&) { return py::not_implemented("AccountInfo.callApi"); }
object error_call(const frame&) { return py::not_implemented("AccountInfo.errorCall"); }
object get_token(const frame&) { return py::not_implemented("AccountInfo.getToken"); }
object parse_token(const frame&) { return py::not_implemented("AccountInfo.parseToken"); }
object empty_call(const frame&) { return py::not_implemented("AccountInfo.emptyCall"); }
object check_if_valid(const frame&) { return py::not_implemented("AccountInfo.checkIFvalide"); }
object exit(const frame&) { return py::not_implemented("AccountInfo.exit"); }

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

const py::class_def account_info{"AccountInfo", methods};

}  // namespace launcher
