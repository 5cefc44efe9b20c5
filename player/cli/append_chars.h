// SPDX-License-Identifier: GPL-2.0-or-later
// Appending character codes to a zero-terminated text.
#pragma once

// Appends the character codes that follow buffer, in argument order, to the
// zero-terminated text in buffer; the list ends with the first code whose
// low byte is 0, which is not appended. The caller's buffer must hold the
// result.
void append_chars(char *buffer, ...);
