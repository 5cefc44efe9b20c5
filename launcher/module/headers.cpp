// SPDX-License-Identifier: GPL-2.0-or-later
#include "headers.h"

#include "py/steps.h"
#include "py/values.h"

namespace launcher {

namespace {

struct header {
    py::name key, value;
};

// They present the plug-in to portals as a set-top box of the MAG family.
constexpr header box_headers[] = {
    {"User-Agent",
     "Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) MAG200 stbapp ver: 2 rev: 250 "
     "Safari/533.3"},
    {"Accept", "*/*"},
    {"X-User-Agent", "Model: MAG250; Link: WiFi"},
    {"Connection", "keep-Alive"},
};

}  // namespace

py::object make_headers() {
    LET(headers, py::dict());
    for (const header& h : box_headers) {
        TRY(headers.set_item(py::bytes(h.key), py::bytes(h.value)));
    }
    return headers;
}

}  // namespace launcher
