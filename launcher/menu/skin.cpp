// buildSkin: the menu entries, their box corners, their widget components
// and the skin text of the grid.
#include "layout.h"
#include "menu.h"
#include "skin_text.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"
#include "../module/py/text_builder.h"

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

// Whether the audio plug-in is there, -1 when the look-up failed.
int has_audio(const py::frame& f) { return py::truth(f.global("SONARO")); }

name title_of(const entry_def& e, const layout& l) { return e.title.empty() ? l.vod_title : e.title; }

// Appends each entry's (title, glyph, screen class) to the list, and tells
// whether the audio entry is among them.
bool append_entries(const py::frame& f, handle list, const layout& l, bool& with_audio) {
    for (const entry_def& e : entries) {
        if (e.audio_only) {
            TEST(sonaro, has_audio(f));
            if (!(with_audio = sonaro)) continue;
        }
        TRY(py::append(list, py::tuple(py::str(title_of(e, l)), py::str(e.glyph), f.global(e.screen))));
    }
    return true;
}

// Writes packed skin texts: literal text as it stands, each code as what it
// stands for (skin_text.h).
struct skin_writer : py::text_builder {
    const short* numbers = nullptr;  // the layout's next number
    long x = 0, y = 0;               // the corner
    long n = 0;                      // the entry's number
    name title, glyph;               // the entry's texts
    handle ver;                      // the version

    void write(const unsigned char* packed, const short* list) {
        numbers = list;
        put_packed(packed);
    }

    void put_name(name text) { put(text.text(), std::size_t(py::text_length(text.text()))); }

    void put_packed(const unsigned char* packed) {
        using namespace skin_text;
        for (;;) {
            const unsigned char* literal = packed;
            while (static_cast<signed char>(*packed) > 0) ++packed;  // up to the next code
            put(literal, std::size_t(packed - literal));
            const unsigned char c = *packed++;
            switch (c) {
                case end: return;
                case number:
                case corner_x:
                case corner_y: put_number((c == corner_x ? x : c == corner_y ? y : 0) + *numbers++); break;
                case entry_number: put_number(n); break;
                case entry_title:
                case entry_glyph: put_name(c == entry_title ? title : glyph); break;
                case version: put_format(ver); break;
                default: put_packed(shared_runs.text + shared_runs.at[c - first_run]);
            }
        }
    }
};

constexpr name component_kinds[] = {"entry_", "label_", "icon_"};

bool add_components(const py::frame& f, handle self, long n) {
    for (name kind : component_kinds) {
        LET(label, f.global("Label")());
        TRY(self.set_item(py::numbered(kind, n), label));
    }
    return true;
}

bool add_corner(handle pos, long x, long y) { return py::append(pos, py::tuple(py::integer(x), py::integer(y))); }

}  // namespace

object build_skin(const py::frame& f) {
    using namespace skin_text;
    auto [self] = f.params<1>();
    TRY(self.set_attr("list", py::list()));
    LET(list, self.attr("list"));
    const layout& grid = answered_layout(f);
    bool with_audio = false;
    TRY(append_entries(f, list, grid, with_audio));
    TEST(sonaro, has_audio(f));
    skin_writer skin;
    skin.ver = f.global("Ver");
    skin.write(header.text, grid.header);
    skin.x = grid.x_start;
    skin.y = sonaro ? grid.y_start_with_audio : grid.y_start;
    LET(pos, self.attr("pos"));
    for (const entry_def& e : entries) {
        if (e.audio_only && !with_audio) continue;
        const long n = ++skin.n;
        // The first answer's layout places and sizes the box, the entry's
        // own answer places its title and glyph.
        const layout& l = answered_layout(f);
        skin.title = title_of(e, grid);
        skin.glyph = e.glyph;
        skin.write(box_line.text, grid.box);
        skin.write(widget_lines.text, l.widgets);
        TRY(add_components(f, self, n));
        TRY(add_corner(pos, skin.x, skin.y));
        skin.x += grid.x_step;
        if (n == 3 || n == 6) {
            skin.x = grid.x_start;
            skin.y += grid.y_step;
        }
    }
    skin.put_packed(screen_end.text);
    return skin.finish();
}

}  // namespace launcher::menu
