// SPDX-License-Identifier: GPL-2.0-or-later
// A text written piece by piece into one buffer and made into one str.
#pragma once

#include "object.h"

#include <cstddef>
#include <string.h>

namespace py {

// A write that fails sets the error and writes nothing; finish() then gives
// null, and the interpreter steps between the writes stop at that error.
class text_builder {
public:
    text_builder() = default;
    text_builder(const text_builder&) = delete;
    text_builder& operator=(const text_builder&) = delete;
    ~text_builder();

    void put(const void* data, std::size_t length) {
        if (size_ + length > capacity_) return put_growing(data, length);
        memcpy(data_ + size_, data, length);
        size_ += length;
    }
    void put_number(long n);
    // The text form of `value`, as str.format gives it for "{}".
    void put_format(handle value);

    // The text written so far.
    object finish() const;

private:
    void put_growing(const void* data, std::size_t length);

    // Short texts (a command, an address) are written without a heap buffer.
    static constexpr std::size_t inline_size = 256;

    char inline_[inline_size];
    char* data_ = inline_;
    std::size_t size_ = 0, capacity_ = inline_size;
};

}  // namespace py
