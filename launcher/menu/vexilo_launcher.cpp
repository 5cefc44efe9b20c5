// The plug-in's main menu screen: a grid of entry boxes, one highlighted,
// moved with the arrow actions; "ok" opens the highlighted entry's screen.
#include "menu.h"

#include "../module/classes.h"
#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher {
namespace {

using py::frame;
using py::object;

object init(const frame& f) {
    auto [self, session] = f.params<2>();
    TRY(self.set_attr("session", session));
    TRY(f.global("Screen").attr("__init__")(self, session));
    TRY(self.set_attr("pos", py::list()));
    TRY(self.set_attr("skin", self.attr("buildSkin")()));
    TRY(self.set_attr("current", py::integer(0)));
    LET(actions, py::dict());
    TRY(actions.set_item("cancel", self.attr("exit")));
    TRY(actions.set_item("right", self.attr("keyRight")));
    TRY(actions.set_item("left", self.attr("keyLeft")));
    TRY(actions.set_item("up", self.attr("keyUp")));
    TRY(actions.set_item("down", self.attr("keyDown")));
    TRY(actions.set_item("ok", self.attr("ok")));
    LET(contexts, py::list());
    TRY(py::append(contexts, py::str("TarnixAction")));
    TRY(self.set_item("actions", f.global("ActionMap")(contexts, actions, py::integer(-1))));
    TRY(py::append(self.attr("onFirstExecBegin"), self.attr("checkTmp")));
    TRY(py::append(self.attr("onClose"), self.attr("_VexiloLauncher__delTmp")));
    TRY(py::append(self.attr("onLayoutFinish"), self.attr("activeBox")));
    return py::none();
}

// Moves the highlight with wrap-around to the other end of the list.
object move(const frame& f) {
    auto [self, step, direction] = f.params<3>();
    TEST(backwards, py::equal(direction, py::str("backwards")));
    LET(current, backwards ? self.attr("current") - step : self.attr("current") + step);
    TRY(self.set_attr("current", current));
    const Py_ssize_t count = py::size(self.attr("list"));
    TRY(count >= 0);
    TEST(past_end, py::greater(self.attr("current"), py::integer(long(count - 1))));
    if (past_end) TRY(self.set_attr("current", py::integer(0)));
    TEST(before_start, py::less(self.attr("current"), py::integer(0)));
    if (before_start) TRY(self.set_attr("current", py::integer(long(count - 1))));
    TRY(self.attr("activeBox")());
    return py::none();
}

object key(const frame& f, long step, const char* direction) {
    auto [self] = f.params<1>();
    TRY(self.attr("move")(py::integer(step), py::str(direction)));
    return py::none();
}

object key_right(const frame& f) { return key(f, 1, "forward"); }
object key_left(const frame& f) { return key(f, 1, "backwards"); }
object key_down(const frame& f) { return key(f, 3, "forward"); }
object key_up(const frame& f) { return key(f, 3, "backwards"); }

// Opens the highlighted entry's screen; "Settings" opens it as settings.
object ok(const frame& f) {
    auto [self] = f.params<1>();
    LET(entry, self.attr("list")[self.attr("current")]);
    LET(screen, entry.at(2));
    TEST(settings, py::equal(entry.at(0), py::str("Settings")));
    LET(open, self.attr("session").attr("open"));
    TRY(settings ? open(screen, py::kw("settings", py::boolean(true))) : open(screen));
    return py::none();
}

object exit(const frame& f) {
    auto [self] = f.params<1>();
    TRY(self.attr("close")());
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

const py::class_def vexilo_launcher{"VexiloLauncher", methods};

}  // namespace launcher
