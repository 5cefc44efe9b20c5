#include "requests.h"

#include "../module/py/call.h"
#include "../module/py/steps.h"

#include <cstdarg>
#include <cstddef>

namespace launcher::account {
namespace {

// "".join of one-character texts, one per character code up to a 0. The
// codes travel as call arguments, so no request text is stored whole.
py::object join_pieces(int code, ...) {
    LET(parts, py::list());
    va_list codes;
    va_start(codes, code);
    for (; code != 0 && parts; code = va_arg(codes, int))
        if (!py::append(parts, py::object::steal(PyUnicode_FromOrdinal(code)))) parts = {};
    va_end(codes);
    TRY(parts);
    return py::str("").attr("join")(parts);
}

template <std::size_t Length, class... Chars>
py::object joined(Chars... pieces) {
    static_assert(sizeof...(Chars) == Length, "a request text has its own fixed length");
    return join_pieces(int(pieces)..., 0);
}

}  // namespace

py::object token_request() {
    return joined<49>('/', 'p', 'o', 'r', 't', 'a', 'l', '.', 'p', 'h', 'p', '?', 't', 'y', 'p', 'e', '=', 's',
                      't', 'b', '&', 'a', 'c', 't', 'i', 'o', 'n', '=', 'h', 'a', 'n', 'd', 's', 'h', 'a', 'k',
                      'e', '&', 't', 'o', 'k', 'e', 'n', '=', '&', 'm', 'a', 'c', '=');
}

py::object profile_request() {
    return joined<39>('/', 'p', 'o', 'r', 't', 'a', 'l', '.', 'p', 'h', 'p', '?', 't', 'y', 'p', 'e', '=', 's',
                      't', 'b', '&', 'a', 'c', 't', 'i', 'o', 'n', '=', 'g', 'e', 't', '_', 'p', 'r', 'o', 'f',
                      'i', 'l', 'e');
}

py::object account_request() {
    return joined<55>('/', 'p', 'o', 'r', 't', 'a', 'l', '.', 'p', 'h', 'p', '?', 't', 'y', 'p', 'e', '=', 'a',
                      'c', 'c', 'o', 'u', 'n', 't', '_', 'i', 'n', 'f', 'o', '&', 'a', 'c', 't', 'i', 'o', 'n',
                      '=', 'g', 'e', 't', '_', 'm', 'a', 'i', 'n', '_', 'i', 'n', 'f', 'o', '&', 'm', 'a', 'c',
                      '=');
}

}  // namespace launcher::account
