// SPDX-License-Identifier: GPL-2.0-or-later
// The text builder: one growing buffer, made into one str at the end.
#include "text_builder.h"

#include "text.h"

#include <string.h>

namespace py {

text_builder::~text_builder() {
    if (data_ != inline_) PyMem_Free(data_);
}

void text_builder::put_growing(const void* data, std::size_t length) {
    if (failed()) return;  // the text is lost already
    const std::size_t capacity = (size_ + length) * 2 + 8192;
    char* grown = static_cast<char*>(PyMem_Realloc(data_ == inline_ ? nullptr : data_, capacity));
    if (!grown) {
        PyErr_NoMemory();
        detail::pending = true;
        return;
    }
    if (data_ == inline_) memcpy(grown, inline_, size_);
    data_ = grown;
    capacity_ = capacity;
    put(data, length);
}

void text_builder::put_number(long n) {
    // The decimal digits, written from the end.
    char digits[24];
    char* end = digits + sizeof digits;
    char* first = end;
    unsigned long rest = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    do *--first = char('0' + rest % 10);
    while (rest /= 10);
    if (n < 0) *--first = '-';
    put(first, std::size_t(end - first));
}

void text_builder::put_format(handle value) {
    // Surrogates pass through unchanged, and come back so in finish().
    const object formatted = format("{}", value);
    if (!formatted) return;
    const object utf8 = object::steal(PyUnicode_AsEncodedString(formatted.ptr(), "utf-8", "surrogatepass"));
    char* data = nullptr;
    Py_ssize_t length = 0;
    if (utf8 && PyBytes_AsStringAndSize(utf8.ptr(), &data, &length) == 0) put(data, std::size_t(length));
}

object text_builder::finish() const {
    if (failed()) return {};
    return object::steal(PyUnicode_DecodeUTF8(data_, Py_ssize_t(size_), "surrogatepass"));
}

}  // namespace py
