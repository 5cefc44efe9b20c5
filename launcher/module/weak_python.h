// Included ahead of every source file of the module (-include): the
// interpreter's functions and data are referenced weakly, so an interpreter
// of another minor version that lacks one of them still loads the module,
// and PyInit_Launcher refuses it with a message that names both versions
// (python_version.cpp) instead of the loader failing on an undefined symbol.
// The interpreter the module was built for has every one of them.
#pragma once

#define PyAPI_FUNC(RTYPE) __attribute__((weak, visibility("default"))) RTYPE
#define PyAPI_DATA(RTYPE) extern __attribute__((weak, visibility("default"))) RTYPE
