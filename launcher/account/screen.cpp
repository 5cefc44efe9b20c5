// The account screen itself: construction from the selected portal, the
// result lines from the account reply, and closing.
#include "methods.h"
#include "reply.h"

#include "../module/actions.h"
#include "../module/py/call.h"
#include "../module/py/steps.h"
#include "../module/py/text.h"

namespace launcher::account {
namespace {

using py::frame;
using py::handle;
using py::name;
using py::object;

// The five labels, created and registered in this order.
constexpr name label_names[] = {"sub_info", "sub_info_icon", "mac", "mac_icon", "message"};

constexpr action cancel_action[] = {{"cancel", "exit"}};

object skin_file(const frame& f) {
    LET(hd_answer, f.global("isHD")());
    TEST(hd, py::truth(hd_answer));
    return py::format("assets/skin/{}", py::str(hd ? name("/HD/TarnixInfo.xml") : name("/FHD/TarnixInfoFHD.xml")));
}

// conf.portals[conf.portal.value].portal.value: the selected portal's text,
// the portal address, then "/c", then a query ending in "mac=" and the MAC.
object portal_text(const frame& f) {
    LET(conf, f.global("conf"));
    LET(portals, conf.attr("portals"));
    LET(selected, conf.attr("portal").attr("value"));
    return portals[selected].attr("portal").attr("value");
}

// The text before the last "/c"; all of it when there is none.
object portal_host(handle text) {
    LET(one, py::integer(1));
    return text.call("rsplit", py::str("/c"), one).at(0);
}

// The text after the last "mac="; all of it when there is none.
object portal_mac(const frame& f) {
    LET(text, portal_text(f));
    LET(one, py::integer(1));
    return text.call("rsplit", py::str("mac="), one).at(-1);
}

}  // namespace

object init(const frame& f) {
    auto [self, session] = f.params<2>();
    TRY(f.global("Screen").call("__init__", self, session));
    LET(read_file, f.global("readFromFile"));
    LET(skin_path, skin_file(f));
    TRY(self.set_attr("skin", read_file(skin_path)));
    LET(text, portal_text(f));
    TRY(self.set_attr("host", portal_host(text)));
    object mac;
    TEST(no_mac, py::except([&] { return mac = portal_mac(f); }));
    TRY(self.set_attr("mac", no_mac ? py::none() : handle(mac)));
    for (name label : label_names) {
        LET(component, f.global("Label")());
        TRY(self.set_item(label, component));
    }
    TRY(self.set_item("actions", action_map(f, self, cancel_action)));
    TRY(self.set_attr("headers", f.global("HEADERS")));
    TRY(self.attr("onLayoutFinish").call("append", self.attr("getToken")));
    return py::none();
}

namespace {

// The guarded part of checkIFvalide: fill in and show the result lines.
object show_account(const frame& f, handle self, handle text) {
    LET(date_end, f.global("json").call("loads", text)["js"]["phone"]);
    TRY(self["sub_info"].call("setText", py::format("Expire on : {}", date_end)));
    TRY(self["mac"].call("setText", py::format("MAC : {}", self.attr("mac"))));
    for (name label : {name("mac_icon"), name("mac"), name("sub_info"), name("sub_info_icon")})
        TRY(self[label].call("show"));
    return self["message"].call("hide");
}

}  // namespace

object check_if_valid(const frame& f) { return handle_reply(f, show_account); }

object exit(const frame& f) {
    auto [self] = f.params<1>();
    TRY(self.call("close"));
    return py::none();
}

}  // namespace launcher::account
