// The account screen itself: construction from the selected portal, the
// result lines from the account reply, and closing.
#include "methods.h"
#include "reply.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::account {
namespace {

using py::frame;
using py::handle;
using py::object;

// The five labels, created and registered in this order.
constexpr const char* label_names[] = {"sub_info", "sub_info_icon", "mac", "mac_icon", "message"};

object skin_file(const frame& f) {
    TEST(hd, py::truth(f.global("isHD")()));
    return py::format("assets/skin/{}", py::str(hd ? "/HD/TarnixInfo.xml" : "/FHD/TarnixInfoFHD.xml"));
}

// conf.portals[conf.portal.value].portal.value: the selected portal's text,
// the portal address, then "/c", then a query ending in "mac=" and the MAC.
object portal_text(const frame& f) {
    LET(conf, f.global("conf"));
    return conf.attr("portals")[conf.attr("portal").attr("value")].attr("portal").attr("value");
}

// The text before the last "/c"; all of it when there is none.
object portal_host(handle text) { return text.attr("rsplit")(py::str("/c"), py::integer(1)).at(0); }

// The text after the last "mac="; all of it when there is none.
object portal_mac(handle text) { return text.attr("rsplit")(py::str("mac="), py::integer(1)).at(-1); }

// ActionMap(["TarnixAction"], {"cancel": self.exit}, -1)
object cancel_action(const frame& f, handle self) {
    LET(contexts, py::list());
    TRY(py::append(contexts, py::str("TarnixAction")));
    LET(actions, py::dict());
    TRY(actions.set_item("cancel", self.attr("exit")));
    return f.global("ActionMap")(contexts, actions, py::integer(-1));
}

}  // namespace

object init(const frame& f) {
    auto [self, session] = f.params<2>();
    TRY(f.global("Screen").attr("__init__")(self, session));
    TRY(self.set_attr("skin", f.global("readFromFile")(skin_file(f))));
    TRY(self.set_attr("host", portal_host(portal_text(f))));
    object mac = portal_mac(portal_text(f));
    TEST(no_mac, py::except(mac));
    TRY(self.set_attr("mac", no_mac ? py::none() : mac));
    for (const char* name : label_names) TRY(self.set_item(name, f.global("Label")()));
    TRY(self.set_item("actions", cancel_action(f, self)));
    TRY(self.set_attr("headers", f.global("HEADERS")));
    TRY(self.attr("onLayoutFinish").attr("append")(self.attr("getToken")));
    return py::none();
}

namespace {

// The guarded part of checkIFvalide: fill in and show the result lines.
object show_account(const frame& f, handle self, handle text) {
    LET(date_end, f.global("json").attr("loads")(text)["js"]["phone"]);
    TRY(self["sub_info"].attr("setText")(py::format("Expire on : {}", date_end)));
    TRY(self["mac"].attr("setText")(py::format("MAC : {}", self.attr("mac"))));
    for (const char* name : {"mac_icon", "mac", "sub_info", "sub_info_icon"}) TRY(self[name].attr("show")());
    return self["message"].attr("hide")();
}

}  // namespace

object check_if_valid(const frame& f) { return handle_reply(f, show_account); }

object exit(const frame& f) {
    auto [self] = f.params<1>();
    TRY(self.attr("close")());
    return py::none();
}

}  // namespace launcher::account
