// The channel-audio screen: the live TV browser, playing only a channel's
// sound through the external player.
#include "../module/classes.h"
#include "../module/py/values.h"

namespace launcher {
namespace {

using py::frame;
using py::object;

object init(const frame&) { return py::not_implemented("VexiloSonaro.__init__"); }
object play_url(const frame&) { return py::not_implemented("VexiloSonaro.playURL"); }
object start_sonaro(const frame&) { return py::not_implemented("VexiloSonaro.startSonaro"); }

constexpr py::method_def methods[] = {
    {"__init__", {"self", "session"}, init},
    {"playURL", {"self", "ffmpeg_cmd"}, play_url},
    {"startSonaro", {"self", "url"}, start_sonaro},
};

}  // namespace

const py::class_def vexilo_sonaro{"VexiloSonaro", methods};

}  // namespace launcher
