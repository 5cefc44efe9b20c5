// SPDX-License-Identifier: GPL-2.0-or-later
// Twin: VexiloLauncher.activeBox in bench/launcher/plain.py, the same host calls in the same order.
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

// What a step gives its widget operation.
enum class given : unsigned char {
    grown_corner,  // ePoint(x - 10, y - 10)
    box_corner,    // ePoint(x, y)
    title_corner,  // ePoint at the layout's title corner
    grown_size,    // eSize of the selected box
    normal_size,   // eSize of the box in the skin
    light,         // parseColor("#20DCE1E3")
    dark,          // parseColor("#20000000")
    nothing,
};

// One widget operation: widget kind, operation, what it is given.
struct step {
    name kind, op;
    given value;
};

constexpr step selected_steps[] = {
    {"entry_", "move", given::grown_corner},
    {"label_", "move", given::title_corner},
    {"entry_", "resize", given::grown_size},
    {"entry_", "setBackgroundColor", given::light},
    {"entry_", "invalidate", given::nothing},
    {"label_", "setBackgroundColor", given::light},
    {"label_", "setForegroundColor", given::dark},
    {"icon_", "setForegroundColor", given::dark},
    {"icon_", "setBackgroundColor", given::light},
};

constexpr step normal_steps[] = {
    {"entry_", "resize", given::normal_size},
    {"entry_", "move", given::box_corner},
    {"label_", "move", given::title_corner},
    {"entry_", "setBackgroundColor", given::dark},
    {"entry_", "invalidate", given::nothing},
    {"label_", "setBackgroundColor", given::dark},
    {"label_", "setForegroundColor", given::light},
    {"icon_", "setBackgroundColor", given::dark},
    {"icon_", "setForegroundColor", given::light},
};

// One entry: its number, box corner and layout.
struct entry_box {
    const py::frame& f;
    handle self;
    long n;
    const number& x;
    const number& y;
    layout l;

    // <maker>(x + dx, y + dy), the sums made in that order.
    object make(name maker, const number& left, long dx, const number& top, long dy) const {
        LET(made_by, f.global(maker));
        const number first = left + dx;
        const number second = top + dy;
        return py::call_with(made_by, first, second);
    }

    object value(given g) const {
        switch (g) {
            case given::grown_corner: return make("ePoint", x, -10, y, -10);
            case given::box_corner: return make("ePoint", x, 0, y, 0);
            case given::title_corner:
                return make("ePoint", x, number_in<&widget_numbers::title_dx>(l), y,
                            number_in<&widget_numbers::title_dy>(l));
            case given::grown_size:
                return make("eSize", number(grid.selected_width[l]), 0, number(grid.selected_height[l]), 0);
            case given::normal_size:
                return make("eSize", number(number_in<&box_numbers::width>(l)), 0,
                            number(number_in<&box_numbers::height>(l)), 0);
            case given::light: return f.global("parseColor")(py::str("#20DCE1E3"));
            case given::dark: return f.global("parseColor")(py::str("#20000000"));
            case given::nothing: break;
        }
        return py::none();
    }

    // self["<kind><n>"].instance.<op>(<value>), reached afresh by name.
    object run(const step& s) const {
        LET(widget, self[py::numbered(s.kind, n)].attr("instance"));
        if (s.value == given::nothing) return widget.call(s.op);
        return widget.call(s.op, value(s.value));
    }

    bool draw(const step (&steps)[9]) const {
        for (const step& s : steps) TRY(run(s));
        return !py::failed();
    }
};

// The corner pos[i], each coordinate as the integer (or value) it is.
bool corner(handle self, Py_ssize_t i, number& x, number& y) {
    LET(pair, self.attr("pos").at(i));
    x = number::of(pair.at(0));
    y = number::of(pair.at(1));
    return !py::failed();
}

}  // namespace

object active_box(const py::frame& f) {
    auto [self] = f.params<1>();
    const Py_ssize_t count = py::size(self.attr("list"));  // -1 when it failed: no round
    for (Py_ssize_t i = 0; i < count; ++i) {
        const py::scope held;  // each entry's objects go when it is drawn
        TEST(selected, (number::of(self.attr("current")) + 1).equal(long(i + 1)));  // host twin
        number x, y;
        TRY(corner(self, i, x, y));
        const entry_box e{f, self, long(i + 1), x, y, answered_layout(f)};
        TRY(e.draw(selected ? selected_steps : normal_steps));
    }
    return py::none();
}

}  // namespace launcher::menu
