// SPDX-License-Identifier: GPL-2.0-or-later
// The main menu's method bodies, by concern.
#pragma once

#include "../module/py/method.h"

namespace launcher::menu {

py::object build_skin(const py::frame& f);  // skin.cpp
py::object active_box(const py::frame& f);  // highlight.cpp
py::object check_tmp(const py::frame& f);   // tmp_dir.cpp
py::object del_tmp(const py::frame& f);     // tmp_dir.cpp

}  // namespace launcher::menu
