// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in preset streams.
#pragma once

struct Preset {
  const char *name;                    // option, e.g. "-bs1"
  double volume;                       // volume handed to play_uri
  void (*assemble)(char *buffer);      // appends the stream address to buffer
};

// The preset whose name equals option exactly, searched in table order;
// null when none does.
const Preset *find_preset(const char *option);
