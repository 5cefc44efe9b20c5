// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/append_chars.h"

#include <cstdarg>
#include <cstring>

void append_chars(char *buffer, ...) {
  char *end = buffer + std::strlen(buffer);
  va_list codes;
  va_start(codes, buffer);
  for (int code = va_arg(codes, int); (code & 0xff) != 0; code = va_arg(codes, int))
    *end++ = static_cast<char>(code);
  va_end(codes);
  *end = '\0';
}
