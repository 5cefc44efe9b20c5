// buildSkin: the menu entries, their box corners, their widget components
// and the skin text of the grid.
#include "layout.h"
#include "menu.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::menu {
namespace {

using py::handle;
using py::object;

struct entry_def {
    const char* title;  // null: the layout's video-on-demand title
    const char* glyph;
    const char* screen;  // the module-level name of the screen class
    bool audio_only;
};

constexpr entry_def entries[] = {
    {"Live TV", "&#xe30c;", "Vexilo", false},
    {nullptr, "&#xe63a;", "VexiloVod", false},
    {"TV Shows", "&#xe066;", "VexiloSeries", false},
    {"Account Info", "&#xe853;", "AccountInfo", false},
    {"Portals", "&#xe896;", "VexiloConfig", false},
    {"Tarnix-Sonaro", "&#xe03e;", "VexiloSonaro", true},
    {"Settings", "&#xe8b8;", "VexiloConfig", false},
};

object format(const char* pattern, auto... values) { return object::steal(PyUnicode_FromFormat(pattern, values...)); }

object entry_tuple(const py::frame& f, const entry_def& e, const layout& l) {
    return py::tuple(py::str(e.title ? e.title : l.vod_title), py::str(e.glyph), f.global(e.screen));
}

bool append_entries(const py::frame& f, handle list, const layout& l) {
    for (const entry_def& e : entries) {
        if (e.audio_only) {
            TEST(sonaro, py::truth(f.global("SONARO")));
            if (!sonaro) continue;
        }
        TRY(py::append(list, entry_tuple(f, e, l)));
    }
    return true;
}

// The box, title and glyph lines of entry n with its box at (x, y).
object widget_lines(handle entry, long n, int x, int y, const layout& l) {
    LET(title, entry.at(0));
    LET(glyph, entry.at(1));
    return format(l.box_line, int(n), x, y, l.box_size) +
           format(l.title_line, title.ptr(), int(n), x + l.title_dx, y + l.title_dy) +
           format(l.glyph_line, glyph.ptr(), int(n), x + l.glyph_dx, y + l.glyph_dy);
}

bool add_components(const py::frame& f, handle self, long n) {
    for (const char* kind : {"entry_%ld", "label_%ld", "icon_%ld"})
        TRY(self.set_item(format(kind, n), f.global("Label")()));
    return true;
}

}  // namespace

object build_skin(const py::frame& f) {
    auto [self] = f.params<1>();
    TRY(self.set_attr("list", py::list()));
    LET(list, self.attr("list"));
    TEST(hd, py::truth(f.global("isHD")()));
    const layout& grid = layout_for(hd);
    TRY(append_entries(f, list, grid));
    TEST(sonaro, py::truth(f.global("SONARO")));
    int posx = grid.x_start;
    int posy = sonaro ? grid.y_start_with_audio : grid.y_start;
    LET(skincontent, py::str(""));
    LET(header, py::str(grid.header).attr("format")(f.global("Ver")));
    LET(pos, self.attr("pos"));
    const Py_ssize_t count = py::size(list);
    TRY(count >= 0);
    for (long n = 1; n <= count; ++n) {
        TEST(entry_hd, py::truth(f.global("isHD")()));
        LET(entry, list.at(n - 1));
        skincontent = skincontent + widget_lines(entry, n, posx, posy, layout_for(entry_hd));
        TRY(skincontent);
        TRY(add_components(f, self, n));
        TRY(py::append(pos, py::tuple(py::integer(posx), py::integer(posy))));
        posx += grid.x_step;
        if (n == 3 || n == 6) {
            posx = grid.x_start;
            posy += grid.y_step;
        }
    }
    return header + skincontent + py::str("</screen>");
}

}  // namespace launcher::menu
