// SPDX-License-Identifier: GPL-2.0-or-later
// A program on the layer, for the reference-debug build's lifetime check:
// `lifetime_check within` uses an object while its scope holds it (exit 0);
// `lifetime_check after` uses it after the scope dropped it, which stops the
// process with the check's message.
#include "../../module/py/text.h"
#include "../../module/py/values.h"

#include <string.h>

int main(int argc, char** argv) {
    const bool after = argc > 1 && strcmp(argv[1], "after") == 0;
    Py_Initialize();
    if (!py::make_names()) return 2;
    py::object text;
    {
        const py::scope held;
        text = py::str_of(py::integer(123456789));  // a new str, held by this scope
        if (!after && !py::str_of(text)) return 3;
    }
    if (after && !py::str_of(text)) return 4;
    return 0;
}
