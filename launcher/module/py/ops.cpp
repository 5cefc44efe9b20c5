// SPDX-License-Identifier: GPL-2.0-or-later
// Every interpreter call in py/ ends in keep() or noted(): the module's
// record of the pending error (detail::pending) is set exactly while the
// interpreter's error indicator is. Where the layer raises or clears an
// error itself, it sets or clears the record with it. The reference-debug
// build stops wherever the two disagree (check_record).
//
// The operations of object.h, values.h, number.h and text.h. Each first
// looks at the pending error and does nothing while one is set.
#include "call.h"
#include "imports.h"
#include "fallbacks.h"
#include "number.h"
#include "steps.h"
#include "text.h"
#include "text_builder.h"
#include "values.h"

#include <climits>
#include <cstdint>
#include <string.h>

namespace py {

PyObject* name_objects[name_count];
PyObject* keyword_tuples[keyword_count];
PyObject* builtin_objects[builtin_count];

namespace {

// Reports an operand that is missing although no error is pending (a body
// never gives one; reported all the same).
bool missing_operand() {
    PyErr_Format(exception(exc::SystemError), "operation on a missing object");
    return detail::pending = true;
}

// Whether an operation must not act: an error is pending, or an operand is
// missing.
[[gnu::always_inline]] inline bool blocked(PyObject* a) {
#ifdef Py_REF_DEBUG
    detail::check_record();
#endif
    return failed() || (!a && missing_operand());
}
[[gnu::always_inline]] inline bool blocked(PyObject* a, PyObject* b) {
#ifdef Py_REF_DEBUG
    detail::check_record();
#endif
    return failed() || ((!a || !b) && missing_operand());
}

// What an interpreter call answered (`failure` when it failed), with the
// failure noted as the pending error.
template <class T>
[[gnu::always_inline]] inline T noted(T answer, T failure) {
    if (answer == failure) detail::pending = true;
    return answer;
}

// The same for a call's arguments (or any list of operands).
[[gnu::always_inline]] inline bool blocked_args(PyObject* const* argv, std::size_t count) {
#ifdef Py_REF_DEBUG
    detail::check_record();
#endif
    if (failed()) return true;
    for (std::size_t i = 0; i < count; ++i)
        if (!argv[i]) return missing_operand();
    return false;
}

}  // namespace

namespace {

// An import that failed partway leaves what it made; the next one makes
// the rest.
bool make_all_names() {
    const char* text = names_text;
    for (unsigned i = 0; i < name_count; text += text_length(text) + 1, ++i)
        if (!name_objects[i]) {
            if (!(name_objects[i] = PyUnicode_DecodeUTF8(text, text_length(text), nullptr))) return false;
            PyUnicode_InternInPlace(&name_objects[i]);
        }
    for (unsigned i = 0; i < keyword_count; ++i) {
        if (!keyword_tuples[i] && !(keyword_tuples[i] = PyTuple_New(1))) return false;
        if (!PyTuple_GetItem(keyword_tuples[i], 0)) PyTuple_SetItem(keyword_tuples[i], 0, Py_NewRef(name_objects[i]));
    }
    for (unsigned i = 0; i < builtin_count; ++i) {
        if (builtin_objects[i]) continue;
        PyObject* const key = name_objects[first_builtin + i];
        PyObject* found = PyDict_GetItemWithError(PyEval_GetBuiltins(), key);
        if (!found) {
            if (!PyErr_Occurred()) PyErr_Format(PyExc_ImportError, "the builtins lack %U", key);
            return false;
        }
        builtin_objects[i] = Py_NewRef(found);
    }
    return true;
}

}  // namespace

bool make_names() { return noted(make_all_names(), false); }

namespace detail {

// The references held for the calls in progress, innermost last.
namespace {
PyObject** kept_items = nullptr;
Py_ssize_t kept_capacity = 0;
#ifdef Py_REF_DEBUG
unsigned* kept_drops = nullptr;  // how often each place was dropped
PyObject* untaken = nullptr;     // the last one kept, until an object takes its place
#endif
}  // namespace
Py_ssize_t kept_count = 0;
bool pending = false;

namespace {

[[gnu::noinline]] PyObject* keep_in_more_room(PyObject* o) {
    const Py_ssize_t capacity = kept_capacity * 2 + 256;
    auto** grown = static_cast<PyObject**>(PyMem_Realloc(kept_items, std::size_t(capacity) * sizeof o));
    if (!grown) {
        Py_DECREF(o);
        PyErr_NoMemory();
        pending = true;
        return nullptr;
    }
    kept_items = grown;
#ifdef Py_REF_DEBUG
    auto* drops = static_cast<unsigned*>(PyMem_Realloc(kept_drops, std::size_t(capacity) * sizeof(unsigned)));
    if (!drops) Py_FatalError("Launcher: no memory to check the kept references");
    for (Py_ssize_t i = kept_capacity; i < capacity; ++i) drops[i] = 0;
    kept_drops = drops;
#endif
    kept_capacity = capacity;
    return keep(o);
}

}  // namespace

PyObject* keep(PyObject* o) {
    if (!o) return pending = true, nullptr;
    if (kept_count == kept_capacity) return keep_in_more_room(o);
    kept_items[kept_count++] = o;
#ifdef Py_REF_DEBUG
    untaken = o;
#endif
    return o;
}

// Dropped one at a time from the end: a drop may run Python code that makes
// and drops results of its own above `from`.
[[gnu::flatten]] void drop_kept(Py_ssize_t from) {
    while (kept_count > from) {
#ifdef Py_REF_DEBUG
        ++kept_drops[kept_count - 1];
#endif
        Py_DECREF(kept_items[--kept_count]);
    }
}

#ifdef Py_REF_DEBUG
kept_place take_place(PyObject* p) {
    if (!p || p != untaken) return {};
    untaken = nullptr;
    return {kept_count - 1, kept_drops[kept_count - 1]};
}

void check_place(const kept_place& place) {
    if (place.at >= 0 && (place.at >= kept_count || kept_drops[place.at] != place.drops))
        Py_FatalError("Launcher: an object was used after the scope that held it had dropped it");
}

void check_record() {
    if (pending == (PyErr_Occurred() != nullptr)) return;
    Py_FatalError(pending ? "Launcher: an error is noted as pending that the interpreter does not have"
                          : "Launcher: the interpreter has an error that was not noted as pending");
}
#endif

PyObject* get_attr(PyObject* o, name n) { return blocked(o) ? nullptr : keep(PyObject_GetAttr(o, object_of(n))); }

bool set_attr(PyObject* o, name n, PyObject* value) {
    return !blocked(o, value) && noted(PyObject_SetAttr(o, object_of(n), value), -1) == 0;
}

PyObject* get_item(PyObject* o, PyObject* key) { return blocked(o, key) ? nullptr : keep(PyObject_GetItem(o, key)); }
PyObject* get_named_item(PyObject* o, name key) { return get_item(o, object_of(key)); }

bool set_item(PyObject* o, PyObject* key, PyObject* value) {
    return !blocked(o, key) && (value || !missing_operand()) && noted(PyObject_SetItem(o, key, value), -1) == 0;
}
bool set_named_item(PyObject* o, name key, PyObject* value) { return set_item(o, object_of(key), value); }

PyObject* sequence_item(PyObject* o, Py_ssize_t index) {
    return blocked(o) ? nullptr : keep(PySequence_GetItem(o, index));
}

PyObject* call(PyObject* callable, PyObject** argv, std::size_t positional, int keyword) {
    const bool named = keyword >= 0;
    if (blocked_args(argv, positional + named) || (!callable && missing_operand())) return nullptr;
    return keep(interpreter.call(callable, argv, positional | PY_VECTORCALL_ARGUMENTS_OFFSET,
                           named ? keyword_tuples[keyword] : nullptr));
}

PyObject* call_method(name method, PyObject** argv, std::size_t positional, int keyword) {
    const bool named = keyword >= 0;
    if (blocked_args(argv, positional + named)) return nullptr;
    return keep(interpreter.call_method(object_of(method), argv, positional | PY_VECTORCALL_ARGUMENTS_OFFSET,
                                  named ? keyword_tuples[keyword] : nullptr));
}

namespace {

// argv[0] is free for the callee; the N - 1 arguments follow it.
template <std::size_t N>
[[gnu::always_inline]] inline PyObject* call_now(PyObject* callable, PyObject* (&argv)[N]) {
    if (blocked_args(argv + 1, N - 1) || (!callable && missing_operand())) return nullptr;
    return keep(interpreter.call(callable, argv + 1, (N - 1) | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr));
}

// The same with self first among the arguments.
template <std::size_t N>
[[gnu::always_inline]] inline PyObject* call_method_now(name method, PyObject* (&argv)[N]) {
    if (blocked_args(argv + 1, N - 1)) return nullptr;
    return keep(interpreter.call_method(object_of(method), argv + 1, (N - 1) | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr));
}

}  // namespace

PyObject* call_positional(PyObject* callable) {
    PyObject* argv[] = {nullptr};
    return call_now(callable, argv);
}
PyObject* call_positional(PyObject* callable, PyObject* a) {
    PyObject* argv[] = {nullptr, a};
    return call_now(callable, argv);
}

PyObject* call_method_positional(PyObject* self, name method) {
    PyObject* argv[] = {nullptr, self};
    return call_method_now(method, argv);
}
PyObject* call_method_positional(PyObject* self, name method, PyObject* a) {
    PyObject* argv[] = {nullptr, self, a};
    return call_method_now(method, argv);
}
PyObject* call_method_positional(PyObject* self, name method, PyObject* a, PyObject* b) {
    PyObject* argv[] = {nullptr, self, a, b};
    return call_method_now(method, argv);
}

// Screens make the same few numbers again and again (the layout's
// coordinates): the last one made for each slot stays made.
PyObject* new_integer(long value) {
    constexpr unsigned long slots = 64;
    static PyObject* made[slots];  // each held here until another takes its slot
    static long values[slots];
    if (failed()) return nullptr;
    const unsigned long i = static_cast<unsigned long>(value) % slots;
    if (!made[i] || values[i] != value) {
        PyObject* const fresh = PyLong_FromLong(value);
        if (!fresh) return keep(fresh);
        Py_XDECREF(made[i]);
        made[i] = fresh;
        values[i] = value;
    }
    return keep(Py_NewRef(made[i]));
}
PyObject* new_list() { return call_positional(builtin_objects[list_type]); }
PyObject* new_dict() { return call_positional(builtin_objects[dict_type]); }
PyObject* new_bytes(name text) { return call_method_positional(object_of(text), "encode"); }

namespace {

// A new tuple of the items.
PyObject* new_tuple(PyObject* const* items, Py_ssize_t count) {
    PyObject* made = PyTuple_New(count);
    for (Py_ssize_t i = 0; made && i < count; ++i) PyTuple_SetItem(made, i, Py_NewRef(items[i]));
    return made;
}

}  // namespace

PyObject* pack(PyObject* const* items, Py_ssize_t count) {
    return blocked_args(items, std::size_t(count)) ? nullptr : keep(new_tuple(items, count));
}

PyObject* binary(PyObject* a, PyObject* b, int op) {
    if (blocked(a, b)) return nullptr;
    return keep(op == '+' ? PyNumber_Add(a, b) : PyNumber_Subtract(a, b));
}

PyObject* text_of(PyObject* o) { return blocked(o) ? nullptr : keep(PyObject_Str(o)); }

int compare(PyObject* a, PyObject* b, int op) {
    return blocked(a, b) ? -1 : noted(PyObject_RichCompareBool(a, b, op), -1);
}
int truth(PyObject* o) { return blocked(o) ? -1 : noted(PyObject_IsTrue(o), -1); }
int contains(PyObject* container, PyObject* item) {
    return blocked(container, item) ? -1 : noted(PySequence_Contains(container, item), -1);
}
// `list.append(item)`.
bool append(PyObject* list, PyObject* item) { return call_method_positional(list, "append", item); }
Py_ssize_t size(PyObject* o) { return blocked(o) ? -1 : noted(PyObject_Size(o), Py_ssize_t(-1)); }

// Widget keys: one interned str per prefix of PY_NUMBERED_PREFIXES and small
// number, made at its first use and kept; other prefixes and larger numbers
// get a new str each time.
PyObject* numbered(name prefix, long n) {
    constexpr long cached = 16;
    static PyObject* keys[numbered_count][cached];
    if (failed()) return nullptr;
    const unsigned slot = unsigned(prefix.index - first_numbered);
    PyObject** key = slot < numbered_count && n >= 0 && n < cached ? &keys[slot][n] : nullptr;
    if (key && *key) return *key;
    PyObject* made = PyUnicode_FromFormat("%s%ld", prefix.text(), n);
    if (made && key) {
        PyUnicode_InternInPlace(&made);
        return *key = made;  // kept here for good
    }
    return keep(made);
}

}  // namespace detail

object::object(handle h) : handle(detail::keep(Py_XNewRef(h.ptr()))) {
#ifdef Py_REF_DEBUG
    place_ = detail::take_place(p_);
#endif
}

object raise(PyObject* type, name message) {
    PyErr_Format(type, "%U", object_of(message));
    detail::pending = true;
    return {};
}

namespace detail {

int caught(PyObject* type) {
    if (!failed()) return 0;
    if (!PyErr_ExceptionMatches(type)) return -1;
    PyErr_Clear();
    pending = false;
    return 1;
}

int caught(PyObject* type, object& as) {
    if (!failed()) return 0;
    if (!PyErr_ExceptionMatches(type)) return -1;
    PyObject *kind = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&kind, &value, &traceback);
    PyErr_NormalizeException(&kind, &value, &traceback);
    if (value && traceback) PyException_SetTraceback(value, traceback);
    Py_XDECREF(kind);
    Py_XDECREF(traceback);
    pending = false;
    as = object::steal(value);
    return 1;
}

}  // namespace detail

// Numbers -------------------------------------------------------------------

namespace {

// Small enough that adding a small C offset cannot overflow a long.
constexpr long small_limit = LONG_MAX / 4;

bool is_small(long v) { return v >= -small_limit && v <= small_limit; }

}  // namespace

number number::of(handle h) {
    number n;
    if (!h) return n;
    if (is_exact(h.ptr(), int_type)) {
        int overflow = 0;
        const long v = PyLong_AsLongAndOverflow(h.ptr(), &overflow);
        if (!overflow && is_small(v)) {
            n.small_ = v;
            return n;
        }
    }
    n.big_ = h;
    return n;
}

object number::value() const { return big_ ? big_ : integer(small_); }

number number::operator+(long other) const {
    if (!big_ && is_small(small_ + other)) return number(small_ + other);
    return plus(integer(other), false);
}

number number::operator-(long other) const { return *this + -other; }

number number::plus(handle step, bool subtract) const {
    number s = number::of(step);
    if (!big_ && !s.big_ && step) {
        const long v = subtract ? small_ - s.small_ : small_ + s.small_;
        if (is_small(v)) return number(v);
    }
    const object self = value();
    return number::of(subtract ? self - step : self + step);
}

int number::compare(long other, int op) const {
    if (failed()) return -1;
    if (big_) return detail::compare(big_.ptr(), integer(other).ptr(), op);
    switch (op) {
        case Py_EQ: return small_ == other;
        case Py_LT: return small_ < other;
        default: return small_ > other;
    }
}

object call_with(handle callable, const number& a, const number& b) {
    const object first = a.value();
    const object second = b.value();
    return callable(first, second);
}

// Text ------------------------------------------------------------------------

namespace {

// Whether the `length` bytes at `text` hold a NUL, looked at a word at a time.
bool holds_nul(const char* text, std::size_t length) {
    constexpr unsigned long ones = ~0UL / 0xFF, highs = ones << 7;  // 0x0101..., 0x8080...
    std::size_t i = 0;
    for (unsigned long w; i + sizeof w <= length; i += sizeof w) {
        memcpy(&w, text + i, sizeof w);
        if ((w - ones) & ~w & highs) return true;  // some byte of w is 0
    }
    for (; i < length; ++i)
        if (!text[i]) return true;
    return false;
}

}  // namespace

int program_argument(handle text, object& reason) {
    if (blocked(text.ptr())) return -1;
    Py_ssize_t length = 0;
    const char* utf8 = noted(PyUnicode_AsUTF8AndSize(text.ptr(), &length), static_cast<const char*>(nullptr));
    if (!utf8) {
        if (detail::caught(exception(exc::UnicodeEncodeError), reason) < 0) return -1;
        reason = str_of(reason);
        return reason ? 0 : -1;
    }
    if (holds_nul(utf8, std::size_t(length))) {
        reason = str("embedded null character");
        return 0;
    }
    // The kernel takes at most 32 pages per argument, its final NUL included.
    // Pages are 4 KiB at least: only a longer text asks for their size.
    constexpr Py_ssize_t pages = 32, smallest_page = 4096;
    if (length < pages * smallest_page) return 1;
    LET(page, import(none(), "os").call("sysconf", str("SC_PAGE_SIZE")));
    const int fits = number::of(page).greater(length / pages);
    if (fits == 0) reason = str("Argument list too long");
    return fits;
}

namespace detail {

namespace {

// a + b + ..., left to right.
PyObject* add_all(PyObject* const* items, Py_ssize_t count) {
    PyObject* sum = items[0];
    for (Py_ssize_t i = 1; sum && i < count; ++i) sum = keep(PyNumber_Add(sum, items[i]));
    return sum;
}

// The texts one after the other, as one str (every item a str): their UTF-8
// forms written into one buffer and read back as one str.
PyObject* join(PyObject* const* items, Py_ssize_t count) {
    text_builder text;
    for (Py_ssize_t i = 0; i < count; ++i) {
        Py_ssize_t length = 0;
        const char* const utf8 = PyUnicode_AsUTF8AndSize(items[i], &length);
        if (!utf8) {
            // A lone surrogate has no UTF-8 form: such texts are added one by one.
            if (!PyErr_ExceptionMatches(exception(exc::UnicodeEncodeError))) return pending = true, nullptr;
            PyErr_Clear();
            return add_all(items, count);
        }
        text.put(utf8, std::size_t(length));
    }
    return text.finish().ptr();
}

}  // namespace

PyObject* concat(PyObject* const* items, Py_ssize_t count) {
    if (blocked_args(items, std::size_t(count))) return nullptr;
    bool texts = true;
    for (Py_ssize_t i = 0; i < count; ++i) texts = texts && is_exact(items[i], str_type);
    // Anything else adds as `+` does, left to right.
    return texts ? join(items, count) : add_all(items, count);
}

PyObject* format(pattern p, PyObject* value) {
    if (blocked(value)) return nullptr;
    // "{}" gives format(value, "").
    const object formatted = object::steal(PyObject_Format(value, object_of("")));
    if (!formatted) return nullptr;
    PyObject* const items[] = {object_of(p.head), formatted.ptr(), object_of(p.tail)};
    return join(items, 3);
}

PyObject* replace(PyObject* text, name old, name replacement) {
    if (blocked(text)) return nullptr;
    // Most texts hold no `old` at all: they are their own result.
    PyObject* const pattern = object_of(old);
    if (is_exact(text, str_type)) {
        const int found = noted(PySequence_Contains(text, pattern), -1);
        if (found < 0) return nullptr;
        if (!found) return keep(Py_NewRef(text));
    }
    return keep(PyUnicode_Replace(text, pattern, object_of(replacement), -1));
}

}  // namespace detail

namespace detail {

PyObject* ascii_back_to_front(const char* chars, std::size_t length) {
    if (failed()) return nullptr;
    char text[max_back_to_front];
    std::size_t i = 0;
    for (uint32_t w; i + sizeof w <= length; i += sizeof w) {  // four characters a step, turned round in a word
        memcpy(&w, chars + length - sizeof w - i, sizeof w);
        w = w >> 24 | (w >> 8 & 0xFF00) | (w << 8 & 0xFF0000) | w << 24;
        memcpy(text + i, &w, sizeof w);
    }
    for (; i < length; ++i) text[i] = chars[length - 1 - i];
    return keep(PyUnicode_DecodeUTF8(text, Py_ssize_t(length), nullptr));
}

}  // namespace detail

}  // namespace py
