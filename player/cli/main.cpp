// SPDX-License-Identifier: GPL-2.0-or-later
// aurivox: plays a stream address or a built-in preset into a GStreamer
// audio sink, or mutes and unmutes the receiver's DVB audio decoder.
//
//   aurivox Mute | Unmute
//   aurivox -PRESET SINK
//   aurivox URI SINK [VOLUME]
//
// The exit status is 0 in every case; failures are reported on the console.
#include <glib.h>

#include <cstdlib>
#include <cstring>

#include "cli/preset_address.h"
#include "cli/presets.h"
#include "cli/set_mute.h"
#include "pipeline/play_uri.h"

int main(int argc, char *argv[]) {
  if (argc < 2) {
    g_printerr("Usage: aurivox Mute | Unmute | -PRESET SINK | URI SINK [VOLUME]\n");
    return 0;
  }
  if (std::strcmp(argv[1], "Unmute") == 0) {
    set_mute(0);
    return 0;
  }
  if (std::strcmp(argv[1], "Mute") == 0) {
    set_mute(1);
    return 0;
  }

  // Both playing forms take the sink from argument 2, whichever argument
  // ends the scan; it may be missing.
  const char *sink_factory = argc > 2 ? argv[2] : nullptr;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') {
      // The URI is argument 1 whichever argument ended the scan (player/README.md, "Command line").
      double volume = argc > 3 ? std::atof(argv[3]) : 1.0;
      play_uri(argv[1], sink_factory, volume);
      return 0;
    }
    if (const Preset *preset = find_preset(argv[i])) {
      char buffer[kAddressBufferSize];
      std::memset(buffer, 0, sizeof buffer);
      preset->assemble(buffer);
      play_uri(buffer, sink_factory, preset->volume);
      return 0;
    }
  }
  return 0;
}
