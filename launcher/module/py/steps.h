// Step macros for method bodies: each step is one line, and the first
// failing step returns the null object (error set) to the caller.
#pragma once

// TRY(expr): expr is an object or a bool; stop when it failed.
#define TRY(expr)             \
    do {                      \
        if (!(expr)) return {}; \
    } while (0)

// LET(name, expr): keep the object expr as name; stop when it failed.
#define LET(name, expr)        \
    ::py::object name = (expr); \
    if (!name) return {}

// TEST(name, expr): keep the answer (0 or 1) of a truth test; stop on -1.
#define TEST(name, expr)     \
    const int name = (expr); \
    if (name < 0) return {}
