/*
 * Turns a reply body into text and runs a handler's step under a guard, ending the chain with the
 * failure message when the step raises.
 */
#include "reply.h"

#include "message.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::account {

py::object reply_text(const py::frame& f, py::handle data) {
    LET(py3_flag, f.global("PY3"));
    TEST(py3, py::truth(py3_flag));
    if (!py3) return data;
    return data.call("decode", py::str("utf-8"));
}

py::object handle_reply(const py::frame& f, guarded_step step) {
    auto [self, data] = f.params<2>();
    // This is checked first because a closed screen has no message label left for login_failed to
    // use.
    TEST(gone, closed(self));
    if (gone) return py::none();
    LET(text, reply_text(f, data));
    TEST(failed, py::except([&] { return step(f, self, text); }));
    if (failed) return login_failed(self);
    return py::none();
}

}  // namespace launcher::account
