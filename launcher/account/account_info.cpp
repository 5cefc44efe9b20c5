// SPDX-License-Identifier: GPL-2.0-or-later
// Twin: AccountInfo in bench/launcher/plain.py, the same host calls in the same order.
// The account screen: logs in to the selected portal and shows the account's
// MAC address and expiry. Once laid out it asks for a token; the handler of
// each reply sends the next request (token, profile, account), and the
// account reply is checked and shown.
#include "requests.h"

#include "../module/actions.h"
#include "../module/classes.h"
#include "../module/py/call.h"
#include "../module/py/steps.h"
#include "../module/py/text.h"
#include "../module/reply_field.h"

namespace launcher {
namespace {

using py::frame;
using py::handle;
using py::name;
using py::object;

// Construction ----------------------------------------------------------------

// The five labels, created and registered in this order.
constexpr name label_names[] = {"sub_info", "sub_info_icon", "mac", "mac_icon", "message"};

constexpr action cancel_action[] = {{"cancel", "exit"}};

// Laid out, the screen asks for a token.
constexpr hook hooks[] = {{"onLayoutFinish", "getToken"}};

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
    LET(text, portal_text(f));  // host twin
    LET(one, py::integer(1));
    return text.call("rsplit", py::str("mac="), one).at(-1);
}

object init(const frame& f) {
    auto [self, session] = f.params<2>();
    TRY(f.global("Screen").call("__init__", self, session));
    LET(read_file, f.global("readFromFile"));
    LET(skin_path, skin_file(f));
    TRY(self.set_attr("skin", read_file(skin_path)));
    LET(text, portal_text(f));
    TRY(self.set_attr("host", portal_host(text)));
    // A portal text the MAC cannot be read from leaves the MAC None.
    object mac;
    TEST(no_mac, py::except([&] {
        mac = portal_mac(f);
        return mac;
    }));
    TRY(self.set_attr("mac", no_mac ? py::none() : handle(mac)));
    for (name label : label_names) {
        LET(component, f.global("Label")());
        TRY(self.set_item(label, component));
    }
    TRY(self.set_item("actions", action_map(f, self, cancel_action)));
    TRY(self.set_attr("headers", f.global("HEADERS")));
    TRY(add_hooks(self, hooks));
    return py::none();
}

// The message label -----------------------------------------------------------

// Whether the screen is closed: closing takes its components away, the
// message label among them. A reply or failure that arrives after that has
// nothing left to show and ends the chain quietly.
int closed(handle self) {
    const int present = py::contains(self, py::str("message"));
    return present < 0 ? -1 : !present;
}

// Sets the text only; the label's visibility stays as it is.
object say(handle self, name text) {
    TRY(self["message"].call("setText", py::str(text)));
    return py::none();
}

// A reply handler failed: shows the label with "Login Failed.".
object login_failed(handle self) {
    TRY(self["message"].call("show"));
    return say(self, "Login Failed.");
}

// Requests and replies --------------------------------------------------------

// getPage(url, headers=self.headers) with `callback` for the reply and
// errorCall for a failure; the message label shows `message`.
object call_api(const frame& f) {
    auto [self, url, callback, message] = f.params<4>();
    TRY(self["sub_info_icon"].call("hide"));
    TRY(self["mac_icon"].call("hide"));
    TRY(self["message"].call("show"));
    TRY(self["message"].call("setText", message));
    LET(address, url.call("encode", py::str("utf-8")));
    LET(get_page, f.global("getPage"));
    LET(headers, self.attr("headers"));
    LET(reply, get_page(address, py::kw("headers", headers)));
    LET(chained, reply.call("addCallback", callback));
    TRY(chained.call("addErrback", self.attr("errorCall")));
    return py::none();
}

// The body as text: under PY3 it arrives as bytes and is decoded as UTF-8
// (strict), so a body that is not UTF-8 fails here, before any handler
// guard, and reaches the error handler of the request.
object reply_text(const frame& f, handle data) {
    LET(py3_flag, f.global("PY3"));
    TEST(py3, py::truth(py3_flag));
    if (!py3) return data;
    return data.call("decode", py::str("utf-8"));
}

// The part of a reply handler that works on the reply text; any Exception
// it raises ends the chain with "Login Failed.".
using guarded_step = object (*)(const frame& f, handle self, handle text);

// A reply handler (f holds the screen and the reply body): nothing once the
// screen is closed; else the body decoded outside the guard, then `step`
// inside it.
object handle_reply(const frame& f, guarded_step step) {
    auto [self, data] = f.params<2>();
    TEST(gone, closed(self));
    if (gone) return py::none();
    LET(text, reply_text(f, data));
    TEST(raised, py::except([&] { return step(f, self, text); }));
    if (raised) return login_failed(self);
    return py::none();
}

// Token -----------------------------------------------------------------------

// Twelve hexadecimal digits, each may be followed by a colon; only the start
// of the text is examined.
int valid_mac(const frame& f, handle mac) {
    if (mac.ptr() == py::none_object()) return 0;
    return py::truth(f.global("re").call("match", py::str("(?:[0-9a-fA-F]:?){12}"), mac));
}

int valid_host(handle host) {
    const int http = py::truth(host.call("startswith", py::str("http")));
    if (http <= 0) return http;
    const int bare = py::equal(host, py::str("http://"));
    return bare < 0 ? -1 : !bare;
}

// "mac=<mac>; stb_lang=en;", as bytes under PY3.
object cookie(const frame& f, handle mac) {
    LET(text, py::concat(py::str("mac="), mac, py::str("; stb_lang=en;")));
    LET(py3_flag, f.global("PY3"));
    TEST(py3, py::truth(py3_flag));
    return py3 ? text.call("encode", py::str("utf-8")) : text;
}

// getToken: asks the portal for a token, once the MAC and the host are
// usable.
object get_token(const frame& f) {
    auto [self] = f.params<1>();
    LET(mac, self.attr("mac"));
    TEST(mac_ok, valid_mac(f, mac));
    if (!mac_ok) return say(self, "Invalid MAC Address");
    LET(host, self.attr("host"));
    TEST(host_ok, valid_host(host));
    if (!host_ok) return say(self, "Host is invalid");
    LET(headers, self.attr("headers"));
    // A bearer token belongs to the portal that issued it: the token request
    // goes out without the one an earlier run left in the shared headers.
    TRY(headers.call("pop", py::bytes("Authorization"), py::none()));
    LET(cookie_text, cookie(f, mac));
    TRY(headers.set_item(py::bytes("Cookie"), cookie_text));
    LET(request, account::token_request());
    LET(address, py::concat(host, request, mac));
    LET(handler, self.attr("parseToken"));
    TRY(self.call("callApi", address, handler, py::kw("message", py::str("Getting Token...."))));
    return py::none();
}

// Profile ---------------------------------------------------------------------

// The guarded part of parseToken: keep the token, ask for the profile.
object send_profile_request(const frame& f, handle self, handle text) {
    LET(token, reply_field(f, text, "token"));
    LET(headers, self.attr("headers"));
    LET(bearer, py::format("Bearer {}", token));
    TRY(headers.set_item(py::bytes("Authorization"), bearer));
    LET(host, self.attr("host"));
    LET(request, account::profile_request());
    LET(address, py::concat(host, request));
    LET(handler, self.attr("emptyCall"));
    return self.call("callApi", address, handler, py::kw("message", py::str("Account info in progress...")));
}

object parse_token(const frame& f) { return handle_reply(f, send_profile_request); }

// Account ---------------------------------------------------------------------

// The guarded part of emptyCall: any JSON reply leads to the account request.
object send_account_request(const frame& f, handle self, handle text) {
    TRY(f.global("json").call("loads", text));
    LET(host, self.attr("host"));
    LET(request, account::account_request());
    LET(mac, self.attr("mac"));
    LET(address, py::concat(host, request, mac));
    LET(handler, self.attr("checkIFvalide"));
    return self.call("callApi", address, handler);
}

object empty_call(const frame& f) { return handle_reply(f, send_account_request); }

// Check and show --------------------------------------------------------------

// The guarded part of checkIFvalide: fill in and show the result lines.
object show_account(const frame& f, handle self, handle text) {
    LET(date_end, reply_field(f, text, "phone"));
    TRY(self["sub_info"].call("setText", py::format("Expire on : {}", date_end)));
    TRY(self["mac"].call("setText", py::format("MAC : {}", self.attr("mac"))));
    for (name label : {name("mac_icon"), name("mac"), name("sub_info"), name("sub_info_icon")})
        TRY(self[label].call("show"));
    return self["message"].call("hide");
}

object check_if_valid(const frame& f) { return handle_reply(f, show_account); }

// Failures --------------------------------------------------------------------

object error_message(handle error) { return error.call("getErrorMessage"); }

// Transport failures, and errors that escaped a reply handler.
object error_call(const frame& f) {
    auto [self, error] = f.params<2>();
    TEST(given, py::truth(error));
    if (!given) return py::none();
    TEST(gone, closed(self));
    if (gone) return py::none();
    LET(first, error_message(error));
    TEST(closed_cleanly, py::equal(first, py::str("Connection was closed cleanly.")));
    if (closed_cleanly) return say(self, "Connection Failed.");
    LET(second, error_message(error));  // host twin
    TEST(dns, py::contains(second, py::str("DNS lookup failed")));
    if (dns) return say(self, "DNS lookup failed");
    TRY(say(self, "Unhandled exception"));
    TRY(f.global("log")(error_message(error)));  // host twin
    return py::none();
}

constexpr py::method_def methods[] = {
    {"__init__", {"self", "session"}, init},
    {"callApi", {"self", "url", "callback", py::defaults_to("message", "Please wait....")}, call_api},
    {"errorCall", {"self", py::defaults_to_none("error")}, error_call},
    {"getToken", {"self"}, get_token},
    {"parseToken", {"self", "data"}, parse_token},
    {"emptyCall", {"self", "data"}, empty_call},
    {"checkIFvalide", {"self", "data"}, check_if_valid},
    {"exit", {"self"}, exit},
};

}  // namespace

const py::class_def account_info = py::class_def::of<methods>("AccountInfo");

}  // namespace launcher
