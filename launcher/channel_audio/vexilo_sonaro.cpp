// The channel-audio screen: the live TV browser, playing only a channel's
// sound through the external player.
#include "../module/classes.h"
#include "../module/py/call.h"
#include "../module/py/steps.h"
#include "player_command.h"

#include <utility>

namespace launcher {
namespace {

using py::frame;
using py::object;

// The remote's actions and the browser methods they call.
constexpr std::pair<const char*, const char*> actions[] = {
    {"cancel", "exit"},    {"ok", "ok"},         {"up", "keyUp"},         {"down", "keyDown"},
    {"right", "keyRight"}, {"left", "keyLeft"},  {"green", "resetAudio"},
};

object action_map(const frame& f, py::handle self) {
    LET(action_map_class, f.global("ActionMap"));
    LET(contexts, py::list());
    TRY(py::append(contexts, py::str("TarnixAction")));
    LET(table, py::dict());
    for (const auto& [action, method] : actions) TRY(table.set_item(action, self.attr(method)));
    return action_map_class(contexts, table, py::integer(-1));
}

object init(const frame& f) {
    auto [self, session] = f.params<2>();
    TRY(f.global("Vexilo").attr("__init__")(self, session));
    TRY(self.set_item("actions", action_map(f, self)));
    TRY(self.set_attr("alsa", py::none()));
    TEST(ealsa, py::truth(f.global("HAVE_EALSA")));
    if (ealsa) TRY(self.set_attr("alsa", f.global("eAlsaOutput").attr("getInstance")()));
    TRY(self.set_attr("container", f.global("eConsoleAppContainer")()));
    TRY(self.set_attr("Audiocontainer", f.global("eConsoleAppContainer")()));
    TRY(self.set_attr("lastservice", self.attr("session").attr("nav").attr("getCurrentlyPlayingServiceReference")()));
    return py::none();
}

// The guarded part of playURL: the reply's stream command, "ffmpeg " taken
// out, handed to the player.
object start_from_reply(const frame& f, py::handle self, py::handle reply_text) {
    LET(reply, f.global("json").attr("loads")(reply_text));
    LET(channel_url, reply["js"]["cmd"].attr("replace")(py::str("ffmpeg "), py::str("")));
    return self.attr("startSonaro")(channel_url);
}

// An unusable reply: back out of the browsing states, say so, log it and
// ask for a new token, replaying once it has come.
object reply_failed(const frame& f, py::handle self, py::handle error) {
    TRY(self.set_attr("inGeneres", py::boolean(false)));
    TRY(self.set_attr("inProgress", py::boolean(false)));
    TRY(self["list"].attr("hide")());
    TRY(self["status"].attr("show")());
    TRY(self["status"].attr("setText")(py::str("Failed to get url, reload Geners....")));
    TRY(f.global("log")(py::str("Failed to get url : ") + py::str_of(error)));
    return self.attr("reloadToken")(py::kw("callback", py::str("rePlay")));
}

object play_url(const frame& f) {
    auto [self, ffmpeg_cmd] = f.params<2>();
    object reply_text = object::borrow(ffmpeg_cmd.ptr());
    TEST(py3, py::truth(f.global("PY3")));
    if (py3) TRY(reply_text = reply_text.attr("decode")());
    if (start_from_reply(f, self, reply_text)) return py::none();
    if (!PyErr_ExceptionMatches(PyExc_ValueError)) return {};
    LET(error, py::caught());
    TRY(reply_failed(f, self, error));
    return py::none();
}

object start_sonaro(const frame& f) {
    auto [self, url] = f.params<2>();
    TEST(web, py::truth(url.attr("startswith")(py::str("http"))));
    if (!web) return py::none();
    LET(settings, f.global("config").attr("plugins").attr("Sonaro"));
    LET(cmd, player_command(url, settings.attr("sync").attr("value"), settings.attr("volLevel").attr("value")));
    TRY(self.attr("runCmdAndSaveProcessIdToFile")(cmd, py::str("/tmp/.sonaro.pid"), py::str("w")));
    TRY(self["status"].attr("hide")());
    TRY(self["list"].attr("show")());
    TRY(self.set_attr("inProgress", py::boolean(false)));
    TRY(self.set_attr("inChannels", py::boolean(true)));
    return py::none();
}

constexpr py::method_def methods[] = {
    {"__init__", {"self", "session"}, init},
    {"playURL", {"self", "ffmpeg_cmd"}, play_url},
    {"startSonaro", {"self", "url"}, start_sonaro},
};

}  // namespace

const py::class_def vexilo_sonaro{"VexiloSonaro", methods};

}  // namespace launcher
