// The text builder: one growing buffer, made into one str at the end.
#include "text_builder.h"
#include "values.h"

#include <string.h>

namespace py {

text_builder::~text_builder() { PyMem_Free(data_); }

bool text_builder::put(const char* data, std::size_t length) {
    if (size_ + length > capacity_) {
        const std::size_t capacity = (size_ + length) * 2 + 8192;
        char* grown = static_cast<char*>(PyMem_Realloc(data_, capacity));
        if (!grown) {
            PyErr_NoMemory();
            return false;
        }
        data_ = grown;
        capacity_ = capacity;
    }
    memcpy(data_ + size_, data, length);
    size_ += length;
    return true;
}

bool text_builder::fill(const char* pattern, const long* numbers, const char* text, handle value) {
    if (PyErr_Occurred()) return false;
    for (;;) {
        const char* mark = strpbrk(pattern, "%{");
        if (!mark) return put(pattern, strlen(pattern));
        if (!put(pattern, std::size_t(mark - pattern))) return false;
        pattern = mark + 2;
        if (mark[1] == 'd') {
            // The decimal digits of the next number, written from the end.
            char digits[24];
            char* end = digits + sizeof digits;
            char* first = end;
            const long n = *numbers++;
            unsigned long rest = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
            do *--first = char('0' + rest % 10);
            while (rest /= 10);
            if (n < 0) *--first = '-';
            if (!put(first, std::size_t(end - first))) return false;
        } else if (mark[1] == 's') {
            if (!put(text, strlen(text))) return false;
        } else if (mark[1] == '}') {
            if (!value) return false;
            // As str.format does for "{}"; surrogates pass through unchanged.
            const object formatted = object::steal(PyObject_Format(value.ptr(), str("").ptr()));
            if (!formatted) return false;
            const object utf8 =
                object::steal(PyUnicode_AsEncodedString(formatted.ptr(), "utf-8", "surrogatepass"));
            if (!utf8 || !put(PyBytes_AS_STRING(utf8.ptr()), std::size_t(PyBytes_GET_SIZE(utf8.ptr()))))
                return false;
        } else {
            // A lone '%' or '{' is text.
            if (!put(mark, 1)) return false;
            pattern = mark + 1;
        }
    }
}

object text_builder::finish() const {
    if (PyErr_Occurred()) return {};
    return object::steal(PyUnicode_DecodeUTF8(data_ ? data_ : "", Py_ssize_t(size_), "surrogatepass"));
}

}  // namespace py
