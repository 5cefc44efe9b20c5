// SPDX-License-Identifier: GPL-2.0-or-later
// Step macros for method bodies: each step is one line.
//
// A failed step does not end the body: the error stays pending, so every
// later operation does nothing (object.h), and the method object hands the
// first error on to the caller. Only TEST ends the body, because what
// follows depends on its answer. A guarded step (py::except) runs only
// while no error is pending, so it never catches an earlier step's error.
//
// A helper made of steps is a step too. It returns its last operation's
// object, or a bool that means "no error is pending": it ends with
// `return !py::failed();`, whatever its steps were.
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

// Whether the pending error, if any, is caught by `except type:`.
int caught(PyObject* type);
int caught(PyObject* type, object& as);

}  // namespace py::detail

namespace py {

// `try: <step> except type:` around `step()`, a step (an object or a bool):
// 0 when it succeeded; 1 when it failed with `type`, the error then cleared;
// -1 when it failed with anything else (the error stays set and goes on to
// the caller), or did not run because an earlier step had failed. With
// `as`, the caught exception is handed over there (`except type as e:`).
template <class Step>
int except(Step step, PyObject* type = exception(exc::Exception)) {
    if (failed()) return -1;
    static_cast<void>(detail::step_failed(step()));
    return detail::caught(type);
}

template <class Step>
int except(Step step, PyObject* type, object& as) {
    if (failed()) return -1;
    static_cast<void>(detail::step_failed(step()));
    return detail::caught(type, as);
}

}  // namespace py

// TRY(expr): the step expr, an object or a bool.
#define TRY(expr) static_cast<void>(::py::detail::step_failed(expr))

// LET(name, expr): keep the object expr as name.
#define LET(name, expr) const ::py::object name = (expr)

// TEST(name, expr): keep the answer (0 or 1) of a truth test; stop on -1
// (the test failed, or did nothing because an earlier step had).
#define TEST(name, expr)                                          \
    const int name = ::py::detail::answer(expr);                  \
    if (name < 0) return {}
