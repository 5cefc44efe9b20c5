// buildSkin: the menu entries, their box corners, their widget components
// and the skin text of the grid.
#include "layout.h"
#include "menu.h"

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
constexpr std::size_t max_entries = sizeof entries / sizeof entries[0];

// The menu as built: title and glyph of each entry, in list order.
struct menu_entry {
    name title, glyph;
};

bool append_entries(const py::frame& f, handle list, const layout& l, menu_entry* chosen, std::size_t& count) {
    for (const entry_def& e : entries) {
        if (e.audio_only) {
            TEST(sonaro, py::truth(f.global("SONARO")));
            if (!sonaro) continue;
        }
        const name title = e.title.empty() ? l.vod_title : e.title;
        TRY(py::append(list, py::tuple(py::str(title), py::str(e.glyph), f.global(e.screen))));
        chosen[count++] = {title, e.glyph};
    }
    return true;
}

// The box, title and glyph lines of entry n with its box at (x, y): the
// box as the grid's layout sizes it, title and glyph as `l` places them.
bool widget_lines(py::text_builder& skin, const menu_entry& e, long n, long x, long y, const layout& grid,
                  const layout& l) {
    const long box[] = {n, x, y, grid.normal_w, grid.normal_h};
    const long title[] = {n, x + l.title_dx, y + l.title_dy, l.title_w, l.title_font};
    const long glyph[] = {n, x + l.glyph_dx, y + l.glyph_dy, l.glyph_font};
    return skin.fill(box_line, box) && skin.fill(title_line, title, e.title.text()) &&
           skin.fill(glyph_line, glyph, e.glyph.text());
}

bool add_components(const py::frame& f, handle self, long n) {
    for (name kind : {name("entry_"), name("label_"), name("icon_")}) {
        LET(label, f.global("Label")());
        TRY(self.set_item(py::numbered(kind, n), label));
    }
    return true;
}

bool add_corner(handle pos, long x, long y) { return py::append(pos, py::tuple(py::integer(x), py::integer(y))); }

}  // namespace

object build_skin(const py::frame& f) {
    auto [self] = f.params<1>();
    TRY(self.set_attr("list", py::list()));
    LET(list, self.attr("list"));
    TEST(hd, py::truth(f.global("isHD")()));
    const layout& grid = layout_for(hd);
    menu_entry chosen[max_entries];
    std::size_t count = 0;
    TRY(append_entries(f, list, grid, chosen, count));
    TEST(sonaro, py::truth(f.global("SONARO")));
    long posx = grid.x_start;
    long posy = sonaro ? grid.y_start_with_audio : grid.y_start;
    py::text_builder skin;
    TRY(skin.fill(header, grid.header, nullptr, f.global("Ver")));
    LET(pos, self.attr("pos"));
    for (long n = 1; n <= long(count); ++n) {
        TEST(entry_hd, py::truth(f.global("isHD")()));
        TRY(widget_lines(skin, chosen[n - 1], n, posx, posy, grid, layout_for(entry_hd)));
        TRY(add_components(f, self, n));
        TRY(add_corner(pos, posx, posy));
        posx += grid.x_step;
        if (n == 3 || n == 6) {
            posx = grid.x_start;
            posy += grid.y_step;
        }
    }
    TRY(skin.fill("</screen>"));
    return skin.finish();
}

}  // namespace launcher::menu
