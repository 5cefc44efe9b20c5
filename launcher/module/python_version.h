// The interpreter check made before anything else of the module runs.
#pragma once

namespace launcher {

// True when the running interpreter has the major.minor version the module
// was compiled for; otherwise sets an ImportError that names both.
[[nodiscard]] bool python_version_matches();

}  // namespace launcher
