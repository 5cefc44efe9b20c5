// SPDX-License-Identifier: GPL-2.0-or-later
// Twin: VexiloLauncher.checkTmp and __delTmp in bench/launcher/plain.py, the same host calls in the same order.
// The plug-in's temporary directory: made when the menu first runs, removed
// when it closes. Failures of the making and the removing are ignored.
#include "menu.h"

#include "../module/py/call.h"
#include "../module/py/imports.h"
#include "../module/py/steps.h"

namespace launcher::menu {
namespace {

constexpr py::name tmp_dir = "/tmp/.Vexilo";

// fileExists(tmp_dir): 1, 0, or -1 when it failed.
int tmp_dir_exists(const py::frame& f) { return py::truth(f.global("fileExists")(py::str(tmp_dir))); }

// `try: <step> except: pass`.
template <class Step>
py::object ignoring_errors(Step step) {
    py::except(step, py::exception(py::exc::BaseException));
    return py::none();
}

}  // namespace

py::object check_tmp(const py::frame& f) {
    TEST(exists, tmp_dir_exists(f));
    if (exists) return py::none();
    return ignoring_errors([&] { return f.global("os").call("makedirs", py::str(tmp_dir)); });
}

py::object del_tmp(const py::frame& f) {
    TEST(exists, tmp_dir_exists(f));
    if (!exists) return py::none();
    LET(shutil, py::import(f.globals, "shutil"));
    return ignoring_errors(
        [&] { return shutil.call("rmtree", py::str(tmp_dir), py::kw("ignore_errors", py::boolean(true))); });
}

}  // namespace launcher::menu
