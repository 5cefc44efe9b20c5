// SPDX-License-Identifier: GPL-2.0-or-later
// Included ahead of every source file of the module, after weak_python.h:
// what the module declares itself is its own (hidden), so calls between its
// files are direct calls, not calls through the GOT. The system's and the
// interpreter's headers come first and keep their symbols' visibility.
#pragma once

#include <Python.h>
#include <string.h>
#include <structmember.h>
#include <unistd.h>

#pragma GCC visibility push(hidden)
