// SPDX-License-Identifier: GPL-2.0-or-later
// The interpreter check made before anything else of the module runs.
#pragma once

namespace launcher {

// True when the running interpreter can load the module: CPython 3.11 or
// later, built with the GIL. Otherwise sets an ImportError that names the
// running interpreter and what the module needs.
[[nodiscard]] bool python_version_matches();

}  // namespace launcher
