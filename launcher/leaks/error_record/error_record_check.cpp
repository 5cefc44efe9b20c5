// SPDX-License-Identifier: GPL-2.0-or-later
// A program on the layer, for the reference-debug build's check of the
// error record: the module's record of the pending error and the
// interpreter's error indicator must agree.
//   `error_record_check noted`: an operation fails and a guard catches the
//   error; the two agree throughout (exit 0).
//   `error_record_check unnoted`: an interpreter call raises behind the
//   layer's back, and the next operation stops the process.
//   `error_record_check unnoted_at_return`: the same, with no operation
//   after it before the call returns to the interpreter.
//   `error_record_check cleared`: the interpreter's error is cleared while
//   the record still holds it, and the next operation stops the process.
#include "../../module/py/steps.h"
#include "../../module/py/text.h"
#include "../../module/py/values.h"

#include <string.h>

namespace {

bool is(const char* mode, const char* name) { return strcmp(mode, name) == 0; }

// A call from the interpreter into the module, as a method body runs.
int run(const char* mode) {
    const py::entry call;
    const py::scope held;
    if (is(mode, "noted")) {
        const int caught = py::except([] { return py::integer(1).attr("session"); },
                                      py::exception(py::exc::AttributeError));
        return caught == 1 && py::str_of(py::integer(2)) ? 0 : 3;
    }
    if (is(mode, "cleared")) {
        if (py::integer(1).attr("session")) return 3;
        PyErr_Clear();
    } else {
        PyErr_SetString(PyExc_RuntimeError, "raised behind the layer's back");
        if (is(mode, "unnoted_at_return")) return 0;
    }
    return py::str_of(py::integer(2)) ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
    Py_Initialize();
    if (!py::make_names()) return 2;
    return run(argc > 1 ? argv[1] : "");
}
