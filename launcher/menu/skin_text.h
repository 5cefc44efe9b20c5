// SPDX-License-Identifier: GPL-2.0-or-later
// The skin's fixed texts, packed at compile time: each placeholder becomes
// one code byte, and each shared run (an attribute several texts write) is
// stored once, a text holding one code byte for it. The texts are ASCII, so
// every byte from 0x80 up is a code.
#pragma once

namespace launcher::menu::skin_text {

// The codes, in the order of their placeholders in `marks`.
enum code : unsigned char {
    end,             // the end of a packed text
    number = 0x80,   // "{}": the next number of the text's list
    corner_x,        // "{x}": the corner's x plus the next number
    corner_y,        // "{y}": the corner's y plus the next number
    entry_number,    // "{n}": the entry's number
    entry_title,     // "{title}": the entry's title
    entry_glyph,     // "{glyph}": the entry's glyph
    version,         // "{version}": the version, as str.format writes it
    first_run,       // shared run k: first_run + k
};
constexpr const char* marks[] = {"{}", "{x}", "{y}", "{n}", "{title}", "{glyph}", "{version}"};
constexpr unsigned mark_count = sizeof marks / sizeof marks[0];
static_assert(number + mark_count == first_run, "every placeholder has a code");

// Runs several texts write, each stored once. Where more than one starts at
// a place, the first in this list wins: a run comes before any run it begins
// with.
constexpr const char* runs[] = {
    "\n                        ",
    R"( position="{x},{y}")",
    R"( foregroundColor="#20DCE1E3")",
    R"( backgroundColor="#20000000")",
    R"( backgroundColor="#272727")",
    R"( backgroundColor="#44000000")",
    R"( halign="center" valign="center")",
    R"( font="KelvraFont;{}")",
    R"( transparent="1")",
    R"( zPosition="-1")",
    R"( zPosition="3")",
    R"( size="400,80")",
    R"( text=")",
    R"(<widget)",
    R"(<eLabel)",
    R"( />)",
    R"( valign="center")",
    R"( font="Icons;{}")",
    R"( size=")",
    R"( name=")",
};
constexpr unsigned run_count = sizeof runs / sizeof runs[0];
static_assert(first_run + run_count <= 0x100, "every run has a code");

// The texts, in the order they are packed. The header ends with the 20
// spaces the widget lines continue after; its corners are relative to the
// screen's (it is written with the corner (0, 0)).
enum text : unsigned char { header, box_line, widget_lines, screen_end, text_count };

constexpr const char* texts[text_count] = {
    R"(<screen name="Vexilo MainMenu" position="center,center" size="{},{}" flags="wfNoBorder" backgroundColor="#44000000">
                        <widget backgroundColor="#44000000" font="KelvraFont;{}" foregroundColor="#20DCE1E3" halign="right" position="{x},{y}" render="Label" size="213,64" source="global.CurrentTime" transparent="1" valign="center" zPosition="2">
                            <convert type="ClockToText">Default</convert>
                        </widget>
                        <eLabel zPosition="100" position="{x},{y}" size="164,100" text="&#xf06a;" foregroundColor="#20DCE1E3" font="Icons;{}" halign="center" valign="center" transparent="1" backgroundColor="#272727" />
                        <eLabel text="Vexilo" font="KelvraFont;{}" position="{x},{y}" size="400,80" backgroundColor="#272727" zPosition="-1" transparent="1" />
                        <eLabel text="V{version}" font="KelvraFont;{}" position="{x},{y}" size="400,80" valign="center" backgroundColor="#272727" zPosition="-1" transparent="1" />
                    )",
    R"(<widget backgroundColor="#20000000" name="entry_{n}" position="{x},{y}" size="{},{}" />)",
    // The entry's title and glyph lines.
    R"(<widget foregroundColor="#20DCE1E3" backgroundColor="#20000000" text="{title}" name="label_{n}" position="{x},{y}" size="{},84" zPosition="3" font="KelvraFont;{}" halign="center" valign="center" transparent="1" />)"
    R"(<widget foregroundColor="#20DCE1E3" backgroundColor="#20000000" text="{glyph}" name="icon_{n}" position="{x},{y}" size="180,100" zPosition="3" transparent="1" font="Icons;{}" halign="center" valign="center" />)",
    R"(</screen>)",
};

// Reached at compile time only by a text that is not ASCII, or by a brace
// that starts no placeholder of `marks`.
void text_is_not_ascii();
void unknown_placeholder();

// The length of `run` when `text` starts with it, else 0.
constexpr unsigned starting(const char* text, const char* run) {
    unsigned k = 0;
    while (run[k] && text[k] == run[k]) ++k;
    return run[k] ? 0 : k;
}

// The code of the placeholder `text` starts with; `taken` its length.
constexpr unsigned char placeholder(const char* text, unsigned& taken) {
    for (unsigned i = 0; i < mark_count; ++i)
        if ((taken = starting(text, marks[i]))) return static_cast<unsigned char>(number + i);
    unknown_placeholder();
    return end;
}

// How many numbers of its list `text` writes: its "{}", "{x}" and "{y}".
constexpr unsigned numbers_in(const char* text) {
    unsigned count = 0;
    for (unsigned taken = 1; *text; text += taken) {
        taken = 1;
        if (*text == '{' && placeholder(text, taken) <= corner_y) ++count;
    }
    return count;
}

// Packs `text` into `out` (when given), with its shared runs as codes when
// `shared`; the packed length, the end included.
constexpr unsigned pack(const char* text, unsigned char* out, bool shared) {
    unsigned length = 0;
    while (*text) {
        unsigned char packed = static_cast<unsigned char>(*text);
        unsigned taken = 1;
        if (*text == '{' || *text == '}') packed = placeholder(text, taken);
        for (unsigned k = 0; shared && taken == 1 && k < run_count; ++k)
            if (unsigned run = starting(text, runs[k])) packed = first_run + k, taken = run;
        if (taken == 1 && packed >= 0x80) text_is_not_ascii();
        if (out) out[length] = packed;
        ++length;
        text += taken;
    }
    if (out) out[length] = end;
    return length + 1;
}

// The texts, packed one after the other, each ending with `end`.
constexpr unsigned texts_length() {
    unsigned length = 0;
    for (const char* t : texts) length += pack(t, nullptr, true);
    return length;
}

struct packed_texts {
    unsigned char text[texts_length()];
};

constexpr packed_texts pack_texts() {
    packed_texts p{};
    unsigned length = 0;
    for (const char* t : texts) length += pack(t, p.text + length, true);
    return p;
}

constexpr packed_texts all_texts = pack_texts();

// The shared runs, packed one after the other, and where each starts.
constexpr unsigned runs_length() {
    unsigned length = 0;
    for (const char* run : runs) length += pack(run, nullptr, false);
    return length;
}

struct packed_runs {
    unsigned short at[run_count];
    unsigned char text[runs_length()];
};

constexpr packed_runs pack_runs() {
    packed_runs p{};
    unsigned length = 0;
    for (unsigned k = 0; k < run_count; ++k) {
        p.at[k] = static_cast<unsigned short>(length);
        length += pack(runs[k], p.text + length, false);
    }
    return p;
}

constexpr packed_runs shared_runs = pack_runs();

}  // namespace launcher::menu::skin_text
