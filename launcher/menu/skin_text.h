// The skin's fixed texts, packed at compile time: each placeholder becomes
// one code byte, and each shared run (an attribute several texts write) is
// stored once, a text holding one code byte for it. The texts are ASCII, so
// every byte from 0x80 up is a code.
#pragma once

namespace launcher::menu::skin_text {

// The codes, in the order of their placeholders in `marks`.
enum code : unsigned char {
    end,             // the end of a packed text
    number = 0x80,   // "%d": the next number of the layout's list
    corner_x,        // "%x": the corner's x plus the next number
    corner_y,        // "%y": the corner's y plus the next number
    entry_number,    // "%n": the entry's number
    entry_title,     // "%t": the entry's title
    entry_glyph,     // "%g": the entry's glyph
    version,         // "{}": the version
    first_run,       // shared run k: first_run + k
};
constexpr char marks[] = "%d%x%y%n%t%g{}";

// Runs several texts write, each stored once. Where more than one starts at
// a place, the first in this list wins: a run comes before any run it begins
// with.
constexpr const char* runs[] = {
    "\n                        ",
    " position=\"%x,%y\"",
    " foregroundColor=\"#20DCE1E3\"",
    " backgroundColor=\"#20000000\"",
    " backgroundColor=\"#272727\"",
    " backgroundColor=\"#44000000\"",
    " halign=\"center\" valign=\"center\"",
    " font=\"KelvraFont;%d\"",
    " transparent=\"1\"",
    " zPosition=\"-1\"",
    " zPosition=\"3\"",
    " size=\"400,80\"",
    " text=\"",
    "<widget",
    "<eLabel",
    " />",
    " valign=\"center\"",
    " font=\"Icons;%d\"",
    " size=\"",
    " name=\"",
};
constexpr unsigned run_count = sizeof runs / sizeof runs[0];
static_assert(first_run + run_count <= 0x100, "every run has a code");

// Reached at compile time only by a text that is not ASCII.
void text_is_not_ascii();

// The length of `run` when `text` starts with it, else 0.
constexpr unsigned starting(const char* text, const char* run) {
    unsigned k = 0;
    while (run[k] && text[k] == run[k]) ++k;
    return run[k] ? 0 : k;
}

// Packs `text` into `out` (when given), with its shared runs as codes when
// `shared`; the packed length, the end included.
constexpr unsigned pack(const char* text, unsigned char* out, bool shared) {
    unsigned length = 0;
    while (*text) {
        unsigned char packed = static_cast<unsigned char>(*text);
        unsigned taken = 1;
        for (unsigned i = 0; marks[2 * i]; ++i)
            if (text[0] == marks[2 * i] && text[1] == marks[2 * i + 1]) packed = number + i, taken = 2;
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

template <unsigned Length>
struct packed {
    unsigned char text[Length];
};

template <unsigned Length>
constexpr packed<Length> packed_text(const char* text) {
    packed<Length> p{};
    pack(text, p.text, true);
    return p;
}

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

// The header ends with the 20 spaces the widget lines continue after; its
// corners are relative to the screen's (the writer's corner is (0, 0)).
constexpr char header_text[] =
    "<screen name=\"Vexilo MainMenu\" position=\"center,center\" size=\"%d,%d\" flags=\"wfNoBorder\" backgroundColor=\"#44000000\">\n"
    "                        <widget backgroundColor=\"#44000000\" font=\"KelvraFont;%d\" foregroundColor=\"#20DCE1E3\" halign=\"right\" position=\"%x,%y\" render=\"Label\" size=\"213,64\" source=\"global.CurrentTime\" transparent=\"1\" valign=\"center\" zPosition=\"2\">\n"
    "                            <convert type=\"ClockToText\">Default</convert>\n"
    "                        </widget>\n"
    "                        <eLabel zPosition=\"100\" position=\"%x,%y\" size=\"164,100\" text=\"&#xf06a;\" foregroundColor=\"#20DCE1E3\" font=\"Icons;%d\" halign=\"center\" valign=\"center\" transparent=\"1\" backgroundColor=\"#272727\" />\n"
    "                        <eLabel text=\"Vexilo\" font=\"KelvraFont;%d\" position=\"%x,%y\" size=\"400,80\" backgroundColor=\"#272727\" zPosition=\"-1\" transparent=\"1\" />\n"
    "                        <eLabel text=\"V{}\" font=\"KelvraFont;%d\" position=\"%x,%y\" size=\"400,80\" valign=\"center\" backgroundColor=\"#272727\" zPosition=\"-1\" transparent=\"1\" />\n"
    "                    ";
constexpr char box_text[] = "<widget backgroundColor=\"#20000000\" name=\"entry_%n\" position=\"%x,%y\" size=\"%d,%d\" />";
// The entry's title and glyph lines.
constexpr char widget_text[] =
    "<widget foregroundColor=\"#20DCE1E3\" backgroundColor=\"#20000000\" text=\"%t\" name=\"label_%n\" position=\"%x,%y\" size=\"%d,84\" zPosition=\"3\" font=\"KelvraFont;%d\" halign=\"center\" valign=\"center\" transparent=\"1\" />"
    "<widget foregroundColor=\"#20DCE1E3\" backgroundColor=\"#20000000\" text=\"%g\" name=\"icon_%n\" position=\"%x,%y\" size=\"180,100\" zPosition=\"3\" transparent=\"1\" font=\"Icons;%d\" halign=\"center\" valign=\"center\" />";
constexpr char end_text[] = "</screen>";

constexpr auto header = packed_text<pack(header_text, nullptr, true)>(header_text);
constexpr auto box_line = packed_text<pack(box_text, nullptr, true)>(box_text);
constexpr auto widget_lines = packed_text<pack(widget_text, nullptr, true)>(widget_text);
constexpr auto screen_end = packed_text<pack(end_text, nullptr, true)>(end_text);

}  // namespace launcher::menu::skin_text
