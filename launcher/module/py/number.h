// SPDX-License-Identifier: GPL-2.0-or-later
// The integers a screen computes with: the highlighted index, list indexes
// and box corners. They are C longs while they are small, for speed, and the
// Python object itself otherwise, so a value of any size or type behaves as
// the Python value it is and nothing is truncated.
#pragma once

#include "object.h"

namespace py {

class number {
public:
    number() = default;
    explicit number(long small) : small_(small) {}

    // The value of `h` (which may have failed: the error stays pending).
    static number of(handle h);

    // As a Python object.
    object value() const;

    number operator+(long other) const;
    number operator-(long other) const;
    // `this + step`, or `this - step` when `subtract`.
    number plus(handle step, bool subtract) const;

    // Comparisons with a small C value: 0, 1, or -1 when they failed.
    int equal(long other) const { return compare(other, Py_EQ); }
    int less(long other) const { return compare(other, Py_LT); }
    int greater(long other) const { return compare(other, Py_GT); }

private:
    int compare(long other, int op) const;

    long small_ = 0;
    object big_;  // null: small_ is the value
};

// callable(a, b), the numbers made into Python integers in order.
object call_with(handle callable, const number& a, const number& b);

}  // namespace py
