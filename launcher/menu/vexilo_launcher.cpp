// SPDX-License-Identifier: GPL-2.0-or-later
// Twin: VexiloLauncher in bench/launcher/plain.py, the same host calls in the same order.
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

// The screen's methods the host calls when it first shows the screen,
// closes it, and has laid it out.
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
    TRY(add_hooks(self, hooks));
    return py::none();
}

// Moves the highlight with wrap-around to the other end of the list.
object move(const frame& f) {
    auto [self, step, direction] = f.params<3>();
    TEST(backwards, py::equal(direction, py::str("backwards")));
    LET(before, self.attr("current"));
    TRY(self.set_attr("current", number::of(before).plus(step, backwards).value()));
    LET(moved, self.attr("current"));
    // The size is -1 when it failed: the steps below then do nothing.
    const long last = long(py::size(self.attr("list")) - 1);
    TEST(past_last, number::of(moved).greater(last));
    if (past_last) TRY(self.set_attr("current", py::integer(0)));
    LET(wrapped, self.attr("current"));
    TEST(before_first, number::of(wrapped).less(0));
    if (before_first) TRY(self.set_attr("current", py::integer(last)));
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
