// SPDX-License-Identifier: GPL-2.0-or-later
// Twin: VexiloSonaro in bench/launcher/plain.py, the same host calls in the same order.
// The channel-audio screen: the live TV browser, playing only a channel's
// sound through the external player.
#include "../module/actions.h"
#include "../module/classes.h"
#include "../module/py/call.h"
#include "../module/py/steps.h"
#include "../module/reply_field.h"
#include "player_command.h"

namespace launcher {
namespace {

using py::frame;
using py::handle;
using py::object;

// The remote's actions and the browser methods they call.
constexpr action browser_actions[] = {
    {"cancel", "exit"},    {"ok", "ok"},        {"up", "keyUp"},         {"down", "keyDown"},
    {"right", "keyRight"}, {"left", "keyLeft"}, {"green", "resetAudio"},
};

object init(const frame& f) {
    auto [self, session] = f.params<2>();
    TRY(f.global("Vexilo").call("__init__", self, session));
    TRY(self.set_item("actions", action_map(f, self, browser_actions)));
    TRY(self.set_attr("alsa", py::none()));
    LET(ealsa_flag, f.global("HAVE_EALSA"));
    TEST(ealsa, py::truth(ealsa_flag));
    if (ealsa) TRY(self.set_attr("alsa", f.global("eAlsaOutput").call("getInstance")));
    TRY(self.set_attr("container", f.global("eConsoleAppContainer")()));
    TRY(self.set_attr("Audiocontainer", f.global("eConsoleAppContainer")()));
    TRY(self.set_attr("lastservice", self.attr("session").attr("nav").call("getCurrentlyPlayingServiceReference")));
    return py::none();
}

// The guarded part of playURL: the reply's stream command, "ffmpeg " taken
// out, handed to the player.
object start_from_reply(const frame& f, handle self, handle reply_text) {
    LET(cmd, reply_field(f, reply_text, "cmd"));
    LET(channel_url, cmd.call("replace", py::str("ffmpeg "), py::str("")));
    return self.call("startSonaro", channel_url);
}

// The status line says the channel cannot be played, and the log why.
object show_failure(const frame& f, handle self, handle why) {
    TRY(self["list"].call("hide"));
    TRY(self["status"].call("show"));
    TRY(self["status"].call("setText", py::str("Failed to get url, reload Geners....")));
    LET(line, py::str("Failed to get url : ") + py::str_of(why));
    TRY(f.global("log")(line));
    return py::none();
}

// An unusable reply: back out of the browsing states, say so, log it and
// ask for a new token, replaying once it has come.
object reply_failed(const frame& f, handle self, handle error) {
    TRY(self.set_attr("inGeneres", py::boolean(false)));
    TRY(self.set_attr("inProgress", py::boolean(false)));
    TRY(show_failure(f, self, error));
    return self.call("reloadToken", py::kw("callback", py::str("rePlay")));
}

object play_url(const frame& f) {
    auto [self, ffmpeg_cmd] = f.params<2>();
    LET(py3_flag, f.global("PY3"));
    TEST(py3, py::truth(py3_flag));
    LET(reply_text, py3 ? ffmpeg_cmd.call("decode") : object(ffmpeg_cmd));  // host twin
    object error;
    TEST(unusable, py::except([&] { return start_from_reply(f, self, reply_text); },
                              py::exception(py::exc::ValueError), error));
    if (unusable) TRY(reply_failed(f, self, error));
    return py::none();
}

object start_sonaro(const frame& f) {
    auto [self, url] = f.params<2>();
    TEST(web, py::truth(url.call("startswith", py::str("http"))));
    if (!web) return py::none();
    LET(settings, f.global("config").attr("plugins").attr("Sonaro"));
    LET(sink, settings.attr("sync").attr("value"));
    LET(volume, settings.attr("volLevel").attr("value"));
    LET(cmd, player_command(url, sink, volume));
    // A command the shell cannot be given starts nothing: the screen shows
    // the failure and the browser takes keys again.
    object why;
    TEST(can_start, startable(cmd, why));
    if (!can_start) {
        TRY(self.set_attr("inProgress", py::boolean(false)));
        return show_failure(f, self, why);
    }
    TRY(self.call("runCmdAndSaveProcessIdToFile", cmd, py::str("/tmp/.sonaro.pid"), py::str("w")));
    TRY(self["status"].call("hide"));
    TRY(self["list"].call("show"));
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

const py::class_def vexilo_sonaro = py::class_def::of<methods>("VexiloSonaro");

}  // namespace launcher
