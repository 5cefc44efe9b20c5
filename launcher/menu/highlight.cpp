// activeBox: the selected entry's box grows by 10 pixels on every side and
// its colours invert; every other entry gets its skin geometry and colours.
#include "layout.h"
#include "menu.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::menu {
namespace {

using py::handle;
using py::object;

constexpr const char* light = "#20DCE1E3";
constexpr const char* dark = "#20000000";

// One entry's widgets, each reached afresh by item name for every operation.
struct entry_widgets {
    const py::frame& f;
    handle self;
    long n;

    object widget(const char* kind) const {
        return self[object::steal(PyUnicode_FromFormat("%s_%ld", kind, n))].attr("instance");
    }
    object point(int x, int y) const { return f.global("ePoint")(py::integer(x), py::integer(y)); }
    object size(int w, int h) const { return f.global("eSize")(py::integer(w), py::integer(h)); }
    object colour(const char* text) const { return f.global("parseColor")(py::str(text)); }

    bool move(const char* kind, int x, int y) const { return bool(widget(kind).attr("move")(point(x, y))); }
    bool resize(const char* kind, int w, int h) const { return bool(widget(kind).attr("resize")(size(w, h))); }
    bool background(const char* kind, const char* c) const {
        return bool(widget(kind).attr("setBackgroundColor")(colour(c)));
    }
    bool foreground(const char* kind, const char* c) const {
        return bool(widget(kind).attr("setForegroundColor")(colour(c)));
    }
    bool invalidate(const char* kind) const { return bool(widget(kind).attr("invalidate")()); }
};

bool draw_selected(const entry_widgets& e, int x, int y, const layout& l) {
    TRY(e.move("entry", x - 10, y - 10));
    TRY(e.move("label", x + l.title_dx, y + l.title_dy));
    TRY(e.resize("entry", l.selected_w, l.selected_h));
    TRY(e.background("entry", light));
    TRY(e.invalidate("entry"));
    TRY(e.background("label", light));
    TRY(e.foreground("label", dark));
    TRY(e.foreground("icon", dark));
    TRY(e.background("icon", light));
    return true;
}

bool draw_normal(const entry_widgets& e, int x, int y, const layout& l) {
    TRY(e.resize("entry", l.normal_w, l.normal_h));
    TRY(e.move("entry", x, y));
    TRY(e.move("label", x + l.title_dx, y + l.title_dy));
    TRY(e.background("entry", dark));
    TRY(e.invalidate("entry"));
    TRY(e.background("label", dark));
    TRY(e.foreground("label", light));
    TRY(e.background("icon", dark));
    TRY(e.foreground("icon", light));
    return true;
}

// The corner pos[i] as C ints.
bool corner(handle pos, Py_ssize_t i, int& x, int& y) {
    LET(pair, pos.at(i));
    LET(px, pair.at(0));
    LET(py_, pair.at(1));
    x = int(PyLong_AsLong(px.ptr()));
    y = int(PyLong_AsLong(py_.ptr()));
    return !PyErr_Occurred();
}

}  // namespace

object active_box(const py::frame& f) {
    auto [self] = f.params<1>();
    LET(list, self.attr("list"));
    const Py_ssize_t count = py::size(list);
    TRY(count >= 0);
    for (Py_ssize_t i = 0; i < count; ++i) {
        TEST(selected, py::equal(self.attr("current") + py::integer(1), py::integer(long(i + 1))));
        int x = 0, y = 0;
        TRY(corner(self.attr("pos"), i, x, y));
        TEST(hd, py::truth(f.global("isHD")()));
        const entry_widgets e{f, self, long(i + 1)};
        TRY(selected ? draw_selected(e, x, y, layout_for(hd)) : draw_normal(e, x, y, layout_for(hd)));
    }
    return py::none();
}

}  // namespace launcher::menu
