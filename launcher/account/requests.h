// SPDX-License-Identifier: GPL-2.0-or-later
// The portal API's request texts, each made in one step when it is needed;
// the MAC address follows the first and the third.
#pragma once

#include "../module/py/object.h"

namespace launcher::account {

py::object token_request();    // handshake: asks for a token
py::object profile_request();  // the box profile
py::object account_request();  // the account's main information

}  // namespace launcher::account
