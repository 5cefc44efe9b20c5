// The plug-in's main menu screen: a grid of entry boxes, one highlighted,
// moved with the arrow actions; "ok" opens the highlighted entry's screen.
#include "menu.h"

#include "../module/actions.h"
#include "../module/classes.h"
#include "../module/py/call.h"
#include "../module/py/number.h"
#include "../module/py/steps.h"

namespace launcher {
namespace {

using py::frame;
using py::number;
using py::object;

constexpr action menu_actions[] = {
    {"cancel", "exit"}, {"right", "keyRight"}, {"left", "keyLeft"},
    {"up", "keyUp"},    {"down", "keyDown"},   {"ok", "ok"},
};

// self.<list>.append(self.<method>): the screen's methods the host calls
// when it first shows the screen, closes it, and has laid it out.
struct hook {
    py::name list, method;
};

constexpr hook hooks[] = {
    {"onFirstExecBegin", "checkTmp"},
    {"onClose", "_VexiloLauncher__delTmp"},
    {"onLayoutFinish", "activeBox"},
};

object init(const frame& f) {
    auto [self, session] = f.params<2>();
    TRY(self.set_attr("session", session));
    TRY(f.global("Screen").call("__init__", self, session));
    TRY(self.set_attr("pos", py::list()));
    TRY(self.set_attr("skin", self.call("buildSkin")));
    TRY(self.set_attr("current", py::integer(0)));
    TRY(self.set_item("actions", action_map(f, self, menu_actions)));
    for (const hook& h : hooks) TRY(self.attr(h.list).call("append", self.attr(h.method)));
    return py::none();
}

// `if current <op> limit: self.current = value`, `current` being the
// highlight as last read.
bool wrap(py::handle self, py::handle current, long limit, int op, long value) {
    TEST(beyond, number::of(current).compare(limit, op));
    if (beyond) TRY(self.set_attr("current", py::integer(value)));
    return true;
}

// Moves the highlight with wrap-around to the other end of the list.
object move(const frame& f) {
    auto [self, step, direction] = f.params<3>();
    TEST(backwards, py::equal(direction, py::str("backwards")));
    LET(before, self.attr("current"));
    TRY(self.set_attr("current", number::of(before).plus(step, backwards).value()));
    LET(moved, self.attr("current"));
    const Py_ssize_t count = py::size(self.attr("list"));
    TRY(count >= 0);
    TRY(wrap(self, moved, long(count - 1), Py_GT, 0));
    TRY(wrap(self, self.attr("current"), 0, Py_LT, long(count - 1)));
    TRY(self.call("activeBox"));
    return py::none();
}

object key(const frame& f, long step, py::name direction) {
    auto [self] = f.params<1>();
    TRY(self.call("move", py::integer(step), py::str(direction)));
    return py::none();
}

object key_right(const frame& f) { return key(f, 1, "forward"); }
object key_left(const frame& f) { return key(f, 1, "backwards"); }
object key_down(const frame& f) { return key(f, 3, "forward"); }
object key_up(const frame& f) { return key(f, 3, "backwards"); }

// Opens the highlighted entry's screen; "Settings" opens it as settings.
object ok(const frame& f) {
    auto [self] = f.params<1>();
    LET(list, self.attr("list"));
    LET(entry, list[self.attr("current")]);
    TEST(settings, py::equal(entry.at(0), py::str("Settings")));
    LET(session, self.attr("session"));
    LET(screen, entry.at(2));
    if (settings) TRY(session.call("open", screen, py::kw("settings", py::boolean(true))));
    else TRY(session.call("open", screen));
    return py::none();
}

object exit(const frame& f) {
    auto [self] = f.params<1>();
    TRY(self.call("close"));
    return py::none();
}

constexpr py::method_def methods[] = {
    {"__init__", {"self", "session"}, init},
    {"buildSkin", {"self"}, menu::build_skin},
    {"activeBox", {"self"}, menu::active_box},
    {"checkTmp", {"self"}, menu::check_tmp},
    {"__delTmp", {"self"}, menu::del_tmp},
    {"ok", {"self"}, ok},
    {"keyRight", {"self"}, key_right},
    {"keyLeft", {"self"}, key_left},
    {"keyDown", {"self"}, key_down},
    {"keyUp", {"self"}, key_up},
    {"move", {"self", "step", "direction"}, move},
    {"exit", {"self"}, exit},
};

}  // namespace

const py::class_def vexilo_launcher = py::class_def::of<methods>("VexiloLauncher");

}  // namespace launcher
