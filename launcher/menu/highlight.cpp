// activeBox: the selected entry's box grows by 10 pixels on every side and
// its colours invert; every other entry gets its skin geometry and colours.
#include "layout.h"
#include "menu.h"

#include "../module/py/call.h"
#include "../module/py/number.h"
#include "../module/py/steps.h"

namespace launcher::menu {
namespace {

using py::handle;
using py::name;
using py::number;
using py::object;

constexpr name light = "#20DCE1E3";
constexpr name dark = "#20000000";

// One entry's widgets, each reached afresh by item name and `instance` for
// every operation; each step happens in the order Python would take it.
struct entry_widgets {
    const py::frame& f;
    handle self;
    long n;

    // self["<kind>_<n>"].instance
    object widget(name kind) const {
        LET(key, py::numbered(kind, n));
        return self[key].attr("instance");
    }

    // widget.<op>(<maker>(x + dx, y + dy))
    bool place(name op, name kind, name maker, const number& x, long dx, const number& y, long dy) const {
        LET(w, widget(kind));
        LET(make, f.global(maker));
        const number left = x + dx;
        const number top = y + dy;
        LET(value, py::call_with(make, left, top));
        return bool(w.call(op, value));
    }

    // widget.<op>(parseColor(colour))
    bool paint(name op, name kind, name colour) const {
        LET(w, widget(kind));
        LET(value, f.global("parseColor")(py::str(colour)));
        return bool(w.call(op, value));
    }

    bool move(name kind, const number& x, long dx, const number& y, long dy) const {
        return place("move", kind, "ePoint", x, dx, y, dy);
    }
    bool resize(name kind, long w, long h) const { return place("resize", kind, "eSize", number(w), 0, number(h), 0); }
    bool background(name kind, name colour) const { return paint("setBackgroundColor", kind, colour); }
    bool foreground(name kind, name colour) const { return paint("setForegroundColor", kind, colour); }
    bool invalidate(name kind) const {
        LET(w, widget(kind));
        return bool(w.call("invalidate"));
    }
};

bool draw_selected(const entry_widgets& e, const number& x, const number& y, const layout& l) {
    TRY(e.move("entry_", x, -10, y, -10));
    TRY(e.move("label_", x, l.title_dx, y, l.title_dy));
    TRY(e.resize("entry_", l.selected_w, l.selected_h));
    TRY(e.background("entry_", light));
    TRY(e.invalidate("entry_"));
    TRY(e.background("label_", light));
    TRY(e.foreground("label_", dark));
    TRY(e.foreground("icon_", dark));
    TRY(e.background("icon_", light));
    return true;
}

bool draw_normal(const entry_widgets& e, const number& x, const number& y, const layout& l) {
    TRY(e.resize("entry_", l.normal_w, l.normal_h));
    TRY(e.move("entry_", x, 0, y, 0));
    TRY(e.move("label_", x, l.title_dx, y, l.title_dy));
    TRY(e.background("entry_", dark));
    TRY(e.invalidate("entry_"));
    TRY(e.background("label_", dark));
    TRY(e.foreground("label_", light));
    TRY(e.background("icon_", dark));
    TRY(e.foreground("icon_", light));
    return true;
}

// The corner pos[i], each coordinate as the integer (or value) it is.
bool corner(handle self, Py_ssize_t i, number& x, number& y) {
    LET(pos, self.attr("pos"));
    LET(pair, pos.at(i));
    LET(left, pair.at(0));
    LET(top, pair.at(1));
    x = number::of(left);
    y = number::of(top);
    return true;
}

}  // namespace

object active_box(const py::frame& f) {
    auto [self] = f.params<1>();
    LET(list, self.attr("list"));
    const Py_ssize_t count = py::size(list);
    TRY(count >= 0);
    for (Py_ssize_t i = 0; i < count; ++i) {
        LET(current, self.attr("current"));
        TEST(selected, (number::of(current) + 1).compare(long(i + 1), Py_EQ));
        number x, y;
        TRY(corner(self, i, x, y));
        LET(hd_answer, f.global("isHD")());
        TEST(hd, py::truth(hd_answer));
        const entry_widgets e{f, self, long(i + 1)};
        TRY(selected ? draw_selected(e, x, y, layout_for(hd)) : draw_normal(e, x, y, layout_for(hd)));
    }
    return py::none();
}

}  // namespace launcher::menu
