// The portal request chain: token request, profile request, account
// request, each sent from the handler of the reply before it.
#include "message.h"
#include "methods.h"
#include "reply.h"
#include "requests.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"
#include "../module/py/text.h"

namespace launcher::account {
namespace {

using py::frame;
using py::handle;
using py::object;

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

object error_message(handle error) { return error.call("getErrorMessage"); }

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
    TRY(headers.call("pop", py::bytes("Authorization"), py::none()));
    LET(cookie_text, cookie(f, mac));
    TRY(headers.set_item(py::bytes("Cookie"), cookie_text));
    LET(request, token_request());
    LET(address, py::concat(host, request, mac));
    LET(handler, self.attr("parseToken"));
    TRY(self.call("callApi", address, handler, py::kw("message", py::str("Getting Token...."))));
    return py::none();
}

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

namespace {

// The guarded part of parseToken: keep the token, ask for the profile.
object send_profile_request(const frame& f, handle self, handle text) {
    LET(token, f.global("json").call("loads", text)["js"]["token"]);
    LET(headers, self.attr("headers"));
    LET(bearer, py::format("Bearer {}", token));
    TRY(headers.set_item(py::bytes("Authorization"), bearer));
    LET(host, self.attr("host"));
    LET(request, profile_request());
    LET(address, py::concat(host, request));
    LET(handler, self.attr("emptyCall"));
    return self.call("callApi", address, handler, py::kw("message", py::str("Account info in progress...")));
}

// The guarded part of emptyCall: any JSON reply leads to the account request.
object send_account_request(const frame& f, handle self, handle text) {
    TRY(f.global("json").call("loads", text));
    LET(host, self.attr("host"));
    LET(request, account_request());
    LET(mac, self.attr("mac"));
    LET(address, py::concat(host, request, mac));
    LET(handler, self.attr("checkIFvalide"));
    return self.call("callApi", address, handler);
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
    LET(first, error_message(error));
    TEST(closed, py::equal(first, py::str("Connection was closed cleanly.")));
    if (closed) return say(self, "Connection Failed.");
    LET(second, error_message(error));
    TEST(dns, py::contains(second, py::str("DNS lookup failed")));
    if (dns) return say(self, "DNS lookup failed");
    TRY(say(self, "Unhandled exception"));
    TRY(f.global("log")(error_message(error)));
    return py::none();
}

}  // namespace launcher::account
