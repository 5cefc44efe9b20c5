// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's two layouts, 1280x720 (isHD() true) and 1920x1080: each number
// is one named field holding its value in both, {1280x720, 1920x1080}.
//
// Changing a number is one edit. A number a skin text writes is added as a
// field of that text's list below and a placeholder in the text
// (skin_text.h); the build fails while the two counts differ.
#pragma once

#include "../module/py/method.h"

#include <bit>

namespace launcher::menu {

// Which layout: the place of a value in `both`.
enum layout : unsigned char { hd, fhd };

struct both {
    short in[2];
    constexpr short operator[](layout l) const { return in[l]; }
};

// The grid: three columns; the first row starts higher when the audio entry
// needs a third row. The selected box is 10 pixels more on every side than
// the normal one.
struct grid_numbers {
    both x_start{85, 120}, x_step{370, 570};
    both y_start_with_audio{150, 205}, y_start{200, 250}, y_step{160, 270};
    both selected_width{370, 570}, selected_height{170, 270};
};
inline constexpr grid_numbers grid{};

// The second entry's title.
inline constexpr py::name vod_title[] = {"VODS", "Video Ondemand"};

// The lists of numbers the skin texts write, each field in the order of its
// text's placeholders ("{x}" and "{y}" add the field to the corner).
struct header_numbers {
    both width{1280, 1920}, height{720, 1080};  // the screen
    both clock_font{35, 45}, clock_x{1015, 1680}, clock_y{26, 33};
    both logo_x{3, 8}, logo_y{-5, 25}, logo_glyph_size{65, 85};
    both name_font{35, 45}, name_x{136, 156}, name_y{26, 45};
    both version_font{20, 30}, version_x{1150, 1750}, version_y{650, 1000};
};

struct box_numbers {
    both dx{0, 0}, dy{0, 0}, width{350, 550}, height{150, 250};
};

struct widget_numbers {
    both title_dx{55, 180}, title_dy{35, 85}, title_width{350, 370}, title_font{28, 38};
    both glyph_dx{-25, 15}, glyph_dy{25, 75}, glyph_font{70, 120};
};

// A list as the skin writer walks it: the fields one after the other.
template <class Numbers>
struct number_list {
    static constexpr unsigned count = sizeof(Numbers) / sizeof(both);
    static_assert(count * sizeof(both) == sizeof(Numbers), "a list holds nothing but numbers");

    both at[count];
};

template <class Numbers>
inline constexpr number_list<Numbers> list_of = std::bit_cast<number_list<Numbers>>(Numbers{});

// The place of `field` in its list.
template <class Numbers>
consteval unsigned place_of(both Numbers::*field) {
    auto marked = std::bit_cast<Numbers>(number_list<Numbers>{});  // every number 0
    (marked.*field).in[hd] = 1;
    const auto list = std::bit_cast<number_list<Numbers>>(marked);
    unsigned place = 0;
    while (!list.at[place][hd]) ++place;
    return place;
}

// The list `field` is a field of.
template <class Numbers>
constexpr const number_list<Numbers>& list_holding(both Numbers::*) {
    return list_of<Numbers>;
}

// The number `Field` (&box_numbers::width, ...) in layout `l`, read from the
// list the skin writer walks, so that the number is stored once.
template <auto Field>
short number_in(layout l) {
    return list_holding(Field).at[place_of(Field)][l];
}

// The layout of isHD()'s answer. When the call failed, the error stays set
// (the steps that follow do nothing) and the layout is the 1920x1080 one.
layout answered_layout(const py::frame& f);

}  // namespace launcher::menu
