// SPDX-License-Identifier: GPL-2.0-or-later
// Twin: VexiloLauncher.buildSkin (its texts) in bench/launcher/plain.py, the same host calls in the same order.
// The writer reads the packed texts unpacked, once for the process: each
// shared run written out, so that the text between two placeholders is one
// piece, copied in one step. A piece is its length (two bytes, the low one
// first), its text, then the code of the placeholder that follows it (`end`
// after a text's last piece).
#include "skin_writer.h"

namespace launcher::menu {
namespace {

using namespace skin_text;

// Unpacks the texts into `out`, one after the other, and notes in `starts`
// (when given) where each text after the first begins, and where the last
// ends.
constexpr void unpack(unsigned char* out, unsigned short* starts) {
    unsigned char* const first = out;
    unsigned char* piece = out;  // where the current piece's length goes
    out += 2;
    const unsigned char* resume = nullptr;  // in a run: where its text goes on
    for (const unsigned char* packed = all_texts.text; packed != all_texts.text + sizeof all_texts.text;) {
        const unsigned char c = *packed++;
        if (c >= first_run) {
            resume = packed;
            packed = shared_runs.text + shared_runs.at[c - first_run];
        } else if (c == end && resume) {
            packed = resume;
            resume = nullptr;
        } else {
            *out++ = c;
            if (c == end || c >= number) {  // the piece ends with this code
                const auto length = unsigned(out - piece - 3);
                piece[0] = static_cast<unsigned char>(length);
                piece[1] = static_cast<unsigned char>(length >> 8);
                piece = out;
                out += 2;
                if (c == end && starts) *starts++ = static_cast<unsigned short>(piece - first);
            }
        }
    }
}

// Room to unpack the texts at compile time; longer texts do not compile.
constexpr unsigned compile_time_room = 4096;

// Where each unpacked text begins, and where the last ends.
constexpr auto starts = [] {
    struct {
        unsigned short at[text_count + 1];
    } s{};
    unsigned char room[compile_time_room]{};
    unpack(room, s.at + 1);
    return s;
}();

// Zero (not ready) until the first skin is written; room for the length of
// a piece after the last.
struct {
    bool ready;
    unsigned char bytes[starts.at[text_count] + 2];
} unpacked;

void put_name(py::text_builder& out, py::name text) {
    out.put(text.text(), std::size_t(py::text_length(text.text())));
}

}  // namespace

void skin_writer::write(text t, const both* numbers, layout l, const entry_values& v) {
    if (!unpacked.ready) {
        unpack(unpacked.bytes, nullptr);
        unpacked.ready = true;
    }
    for (const unsigned char* piece = unpacked.bytes + starts.at[t];;) {
        const unsigned length = piece[0] | unsigned(piece[1]) << 8;
        put(piece + 2, length);
        piece += 2 + length;
        const unsigned char c = *piece++;
        switch (c) {
            case end: return;
            case number:
            case corner_x:
            case corner_y: put_number((c == corner_x ? v.x : c == corner_y ? v.y : 0) + (*numbers++)[l]); break;
            case entry_number: put_number(v.n); break;
            case entry_title:
            case entry_glyph: put_name(*this, c == entry_title ? v.title : v.glyph); break;
            default: put_format(version_);  // version
        }
    }
}

py::object skin_writer::finish() {
    write(screen_end, nullptr, hd, {});
    return text_builder::finish();
}

}  // namespace launcher::menu
