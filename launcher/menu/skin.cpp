// SPDX-License-Identifier: GPL-2.0-or-later
// Twin: VexiloLauncher.buildSkin in bench/launcher/plain.py, the same host calls in the same order.
// buildSkin: the menu entries, their box corners, their widget components
// and the skin text of the grid.
#include "menu.h"
#include "skin_writer.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::menu {
namespace {

using py::handle;
using py::name;
using py::object;

struct entry_def {
    name title;  // none: the layout's video-on-demand title
    name glyph;
    name screen;  // the module-level name of the screen class
    bool audio_only;
};

constexpr entry_def entries[] = {
    {"Live TV", "&#xe30c;", "Vexilo", false},
    {{}, "&#xe63a;", "VexiloVod", false},
    {"TV Shows", "&#xe066;", "VexiloSeries", false},
    {"Account Info", "&#xe853;", "AccountInfo", false},
    {"Portals", "&#xe896;", "VexiloConfig", false},
    {"Tarnix-Sonaro", "&#xe03e;", "VexiloSonaro", true},
    {"Settings", "&#xe8b8;", "VexiloConfig", false},
};

// The texts with the lists of numbers they write.
constexpr skin_part<skin_text::header, header_numbers> header;
constexpr skin_part<skin_text::box_line, box_numbers> box;
constexpr skin_part<skin_text::widget_lines, widget_numbers> widgets;

// Whether the audio plug-in is there, -1 when the look-up failed.
int has_audio(const py::frame& f) { return py::truth(f.global("SONARO")); }

name title_of(const entry_def& e, layout l) { return e.title.empty() ? vod_title[l] : e.title; }

// Appends each entry's (title, glyph, screen class) to the list, and tells
// whether the audio entry is among them.
bool append_entries(const py::frame& f, handle list, layout l, bool& with_audio) {
    for (const entry_def& e : entries) {
        if (e.audio_only) {
            TEST(sonaro, has_audio(f));
            if (!(with_audio = sonaro)) continue;
        }
        TRY(py::append(list, py::tuple(py::str(title_of(e, l)), py::str(e.glyph), f.global(e.screen))));
    }
    return !py::failed();
}

constexpr name component_kinds[] = {"entry_", "label_", "icon_"};

bool add_components(const py::frame& f, handle self, long n) {
    for (name kind : component_kinds) {
        LET(label, f.global("Label")());
        TRY(self.set_item(py::numbered(kind, n), label));
    }
    return !py::failed();
}

bool add_corner(handle pos, long x, long y) {
    TRY(py::append(pos, py::tuple(py::integer(x), py::integer(y))));
    return !py::failed();
}

}  // namespace

object build_skin(const py::frame& f) {
    auto [self] = f.params<1>();
    TRY(self.set_attr("list", py::list()));
    LET(list, self.attr("list"));
    const layout first = answered_layout(f);
    bool with_audio = false;
    TRY(append_entries(f, list, first, with_audio));
    TEST(sonaro, has_audio(f));  // host twin
    skin_writer skin(f.global("Ver"));
    skin.write(header, first, {});
    long x = grid.x_start[first];
    long y = sonaro ? grid.y_start_with_audio[first] : grid.y_start[first];
    LET(pos, self.attr("pos"));
    long n = 0;
    for (const entry_def& e : entries) {
        if (e.audio_only && !with_audio) continue;
        ++n;
        // The first answer's layout places and sizes the box, the entry's
        // own answer places its title and glyph.
        const layout own = answered_layout(f);  // host twin
        skin.write(box, first, {.x = x, .y = y, .n = n});
        skin.write(widgets, own, {.x = x, .y = y, .n = n, .title = title_of(e, first), .glyph = e.glyph});
        TRY(add_components(f, self, n));
        TRY(add_corner(pos, x, y));
        x += grid.x_step[first];
        if (n == 3 || n == 6) {
            x = grid.x_start[first];
            y += grid.y_step[first];
        }
    }
    return skin.finish();
}

}  // namespace launcher::menu
