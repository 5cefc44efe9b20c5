/*
 * Works through the screen's message label: closed checks whether it is still there, say sets its
 * text, and login_failed also shows it.
 */
#include "message.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::account {

int closed(py::handle self) {
    const int present = py::contains(self, py::str("message"));
    // A failed lookup passes on as -1, an error rather than an answer.
    return present < 0 ? -1 : !present;
}

py::object say(py::handle self, py::name text) {
    TRY(self["message"].call("setText", py::str(text)));
    return py::none();
}

py::object login_failed(py::handle self) {
    TRY(self["message"].call("show"));
    return say(self, "Login Failed.");
}

}  // namespace launcher::account
