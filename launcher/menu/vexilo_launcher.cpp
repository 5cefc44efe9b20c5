// The plug-in's main menu screen.
#include "../module/classes.h"
#include "../module/py/values.h"

namespace launcher {
namespace {

using py::frame;
using py::object;

object init(const frame&) { return py::not_implemented("VexiloLauncher.__init__"); }
object build_skin(const frame&) { return py::not_implemented("VexiloLauncher.buildSkin"); }
object active_box(const frame&) { return py::not_implemented("VexiloLauncher.activeBox"); }
object check_tmp(const frame&) { return py::not_implemented("VexiloLauncher.checkTmp"); }
object del_tmp(const frame&) { return py::not_implemented("VexiloLauncher.__delTmp"); }
object ok(const frame&) { return py::not_implemented("VexiloLauncher.ok"); }
object key_right(const frame&) { return py::not_implemented("VexiloLauncher.keyRight"); }
object key_left(const frame&) { return py::not_implemented("VexiloLauncher.keyLeft"); }
object key_down(const frame&) { return py::not_implemented("VexiloLauncher.keyDown"); }
object key_up(const frame&) { return py::not_implemented("VexiloLauncher.keyUp"); }
object move(const frame&) { return py::not_implemented("VexiloLauncher.move"); }
object exit(const frame&) { return py::not_implemented("VexiloLauncher.exit"); }

constexpr py::method_def methods[] = {
    {"__init__", {"self", "session"}, init},
    {"buildSkin", {"self"}, build_skin},
    {"activeBox", {"self"}, active_box},
    {"checkTmp", {"self"}, check_tmp},
    {"__delTmp", {"self"}, del_tmp},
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
