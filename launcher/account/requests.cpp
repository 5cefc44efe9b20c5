// SPDX-License-Identifier: GPL-2.0-or-later
#include "requests.h"

#include "../module/py/text.h"

#include <cstddef>

namespace launcher::account {
namespace {

// A request text as the file holds it: back to front, so that no request
// text is stored whole; it is turned round when the request is made.
template <std::size_t Length>
struct stored_text {
    char chars[Length];
};

template <std::size_t Length, std::size_t N>
consteval stored_text<Length> back_to_front(const char (&text)[N]) {
    static_assert(N - 1 == Length, "a request text has its own fixed length");
    stored_text<Length> stored{};
    for (std::size_t i = 0; i < Length; ++i) stored.chars[i] = text[Length - 1 - i];
    return stored;
}

constexpr auto token_text = back_to_front<49>("/portal.php?type=stb&action=handshake&token=&mac=");
constexpr auto profile_text = back_to_front<39>("/portal.php?type=stb&action=get_profile");
constexpr auto account_text = back_to_front<55>("/portal.php?type=account_info&action=get_main_info&mac=");

}  // namespace

py::object token_request() { return py::from_back_to_front(token_text.chars); }
py::object profile_request() { return py::from_back_to_front(profile_text.chars); }
py::object account_request() { return py::from_back_to_front(account_text.chars); }

}  // namespace launcher::account
