// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the skin texts (skin_text.h) into one str: literal text as it
// stands, each placeholder as what it stands for.
#pragma once

#include "layout.h"
#include "skin_text.h"

#include "../module/py/text_builder.h"

namespace launcher::menu {

// A skin text and the list of numbers it writes. The build stops where the
// text's number placeholders and the list's fields differ in count.
template <skin_text::text Text, class Numbers>
struct skin_part {
    static_assert(skin_text::numbers_in(skin_text::texts[Text]) == number_list<Numbers>::count,
                  "a skin text has one number placeholder for each field of its list");
};

// What an entry's placeholders stand for: "{x}" and "{y}" add the list's
// next number to the corner; "{n}", "{title}", "{glyph}".
struct entry_values {
    long x = 0, y = 0;
    long n = 0;
    py::name title{}, glyph{};
};

class skin_writer : py::text_builder {
public:
    // `version` is what "{version}" writes, as str.format gives it.
    explicit skin_writer(py::handle version) : version_(version) {}

    template <skin_text::text Text, class Numbers>
    void write(skin_part<Text, Numbers>, layout l, const entry_values& v) {
        write(Text, list_of<Numbers>.at, l, v);
    }

    // The skin: the screen's end written, then the whole text as one str.
    py::object finish();

private:
    py::handle version_;

    void write(skin_text::text text, const both* numbers, layout l, const entry_values& v);
};

}  // namespace launcher::menu
