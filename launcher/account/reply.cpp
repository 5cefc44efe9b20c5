#include "reply.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::account {

py::object reply_text(const py::frame& f, py::handle data) {
    TEST(py3, py::truth(f.global("PY3")));
    if (!py3) return py::object::borrow(data.ptr());
    return data.attr("decode")(py::str("utf-8"));
}

}  // namespace launcher::account
