// The text builder: one growing buffer, made into one str at the end.
#include "text_builder.h"

#include "text.h"

#include <string.h>

namespace py {

text_builder::~text_builder() { PyMem_Free(data_); }

void text_builder::put(const void* data, std::size_t length) {
    if (!length) return;  // nothing to copy, and maybe no buffer yet
    if (size_ + length > capacity_) {
        if (PyErr_Occurred()) return;  // the text is lost already
        const std::size_t capacity = (size_ + length) * 2 + 8192;
        char* grown = static_cast<char*>(PyMem_Realloc(data_, capacity));
        if (!grown) {
            PyErr_NoMemory();
            return;
        }
        data_ = grown;
        capacity_ = capacity;
    }
    memcpy(data_ + size_, data, length);
    size_ += length;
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
    if (utf8) put(PyBytes_AS_STRING(utf8.ptr()), std::size_t(PyBytes_GET_SIZE(utf8.ptr())));
}

object text_builder::finish() const {
    if (PyErr_Occurred()) return {};
    return object::steal(PyUnicode_DecodeUTF8(data_, Py_ssize_t(size_), "surrogatepass"));
}

}  // namespace py
