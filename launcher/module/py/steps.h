// Step macros for method bodies: each step is one line, and the first
// failing step returns the null object (error set) to the caller.
#pragma once

#include "object.h"

namespace py::detail {

// A step's outcome: an object (null: failed) or a bool (false: failed).
// Nothing else is a step: an int answer goes through TEST.
inline bool step_failed(const handle& h) { return !h; }
inline bool step_failed(const object& o) { return !o; }
inline bool step_failed(bool ok) { return !ok; }
template <class T>
bool step_failed(const T&) = delete;

// A truth test's answer: 0, 1, or -1 when it failed.
inline int answer(int a) { return a; }
template <class T>
int answer(const T&) = delete;

}  // namespace py::detail

// TRY(expr): expr is an object or a bool; stop when it failed.
#define TRY(expr)                                          \
    do {                                                   \
        if (::py::detail::step_failed(expr)) return {};    \
    } while (0)

// LET(name, expr): keep the object expr as name; stop when it failed.
#define LET(name, expr)        \
    ::py::object name = (expr); \
    if (!name) return {}

// TEST(name, expr): keep the answer (0 or 1) of a truth test; stop on -1.
#define TEST(name, expr)                            \
    const int name = ::py::detail::answer(expr);    \
    if (name < 0) return {}
