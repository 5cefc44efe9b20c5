// A text written piece by piece into one buffer and made into one str.
#pragma once

#include "object.h"

#include <cstddef>

namespace py {

class text_builder {
public:
    text_builder() = default;
    text_builder(const text_builder&) = delete;
    text_builder& operator=(const text_builder&) = delete;
    ~text_builder();

    // Appends `pattern` with "%d" replaced by the next of `numbers`, "%s" by
    // `text` and "{}" by the text form of `value` (as str.format gives it).
    // False (error set) when it failed.
    [[nodiscard]] bool fill(const char* pattern, const long* numbers = nullptr, const char* text = nullptr,
                            handle value = {});

    // The text written so far.
    object finish() const;

private:
    bool put(const char* data, std::size_t length);

    char* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace py
