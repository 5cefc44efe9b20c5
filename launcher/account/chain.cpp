// The portal request chain: token request, profile request, account
// request, each sent from the handler of the reply before it.
#include "message.h"
#include "methods.h"
#include "reply.h"
#include "requests.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

namespace launcher::account {
namespace {

using py::frame;
using py::handle;
using py::object;

// Twelve hexadecimal digits, each may be followed by a colon; only the start
// of the text is examined.
int valid_mac(const frame& f, handle mac) {
    if (mac.ptr() == Py_None) return 0;
    return py::truth(f.global("re").attr("match")(py::str("(?:[0-9a-fA-F]:?){12}"), mac));
}

int valid_host(handle host) {
    const int http = py::truth(host.attr("startswith")(py::str("http")));
    if (http <= 0) return http;
    const int bare = py::equal(host, py::str("http://"));
    return bare < 0 ? -1 : !bare;
}

// "mac=<mac>; stb_lang=en;", as bytes under PY3.
object cookie(const frame& f, handle mac) {
    LET(text, py::str("mac=") + mac + py::str("; stb_lang=en;"));
    TEST(py3, py::truth(f.global("PY3")));
    return py3 ? text.attr("encode")(py::str("utf-8")) : text;
}

object error_message(handle error) { return error.attr("getErrorMessage")(); }

}  // namespace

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
    TRY(headers.attr("pop")(py::bytes("Authorization"), py::none()));
    TRY(headers.set_item(py::bytes("Cookie"), cookie(f, mac)));
    LET(address, host + token_request() + mac);
    TRY(self.attr("callApi")(address, self.attr("parseToken"), py::kw("message", py::str("Getting Token...."))));
    return py::none();
}

object call_api(const frame& f) {
    auto [self, url, callback, message] = f.params<4>();
    TRY(self["sub_info_icon"].attr("hide")());
    TRY(self["mac_icon"].attr("hide")());
    TRY(self["message"].attr("show")());
    TRY(self["message"].attr("setText")(message));
    LET(address, url.attr("encode")(py::str("utf-8")));
    LET(reply, f.global("getPage")(address, py::kw("headers", self.attr("headers"))));
    TRY(reply.attr("addCallback")(callback).attr("addErrback")(self.attr("errorCall")));
    return py::none();
}

namespace {

// The guarded part of parseToken: keep the token, ask for the profile.
object send_profile_request(const frame& f, handle self, handle text) {
    LET(token, f.global("json").attr("loads")(text)["js"]["token"]);
    TRY(self.attr("headers").set_item(py::bytes("Authorization"), py::format("Bearer {}", token)));
    LET(address, self.attr("host") + profile_request());
    return self.attr("callApi")(address, self.attr("emptyCall"),
                                py::kw("message", py::str("Account info in progress...")));
}

// The guarded part of emptyCall: any JSON reply leads to the account request.
object send_account_request(const frame& f, handle self, handle text) {
    TRY(f.global("json").attr("loads")(text));
    LET(address, self.attr("host") + account_request() + self.attr("mac"));
    return self.attr("callApi")(address, self.attr("checkIFvalide"));
}

}  // namespace

object parse_token(const frame& f) { return handle_reply(f, send_profile_request); }

object empty_call(const frame& f) { return handle_reply(f, send_account_request); }

// Transport failures, and errors that escaped a reply handler.
object error_call(const frame& f) {
    auto [self, error] = f.params<2>();
    TEST(given, py::truth(error));
    if (!given) return py::none();
    TEST(gone, closed(self));
    if (gone) return py::none();
    TEST(closed, py::equal(error_message(error), py::str("Connection was closed cleanly.")));
    if (closed) return say(self, "Connection Failed.");
    TEST(dns, py::contains(error_message(error), py::str("DNS lookup failed")));
    if (dns) return say(self, "DNS lookup failed");
    TRY(say(self, "Unhandled exception"));
    TRY(f.global("log")(error_message(error)));
    return py::none();
}

}  // namespace launcher::account
