#include "message.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::account {

int closed(py::handle self) {
    const int present = py::contains(self, py::str("message"));
    return present < 0 ? -1 : !present;
}

py::object say(py::handle self, const char* text) {
    TRY(self["message"].attr("setText")(py::str(text)));
    return py::none();
}

py::object login_failed(py::handle self) {
    TRY(self["message"].attr("show")());
    return say(self, "Login Failed.");
}

}  // namespace launcher::account
