// SPDX-License-Identifier: GPL-2.0-or-later
// The screen classes the module defines, each a table of methods.
#pragma once

#include "py/klass.h"

namespace launcher {

extern const py::class_def vexilo_launcher;  // the main menu
extern const py::class_def account_info;     // the account screen
extern const py::class_def vexilo_sonaro;    // the channel-audio screen

}  // namespace launcher
