// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/presets.h"

#include <cstring>

#include "cli/preset_address.h"

namespace {

// Table order is the order options are compared in. Keep player/README.md
// in step with this table.
constexpr Preset kPresets[] = {
    {"-bs1", 0.7, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_radio_one">},
    {"-bs2", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_radio_two">},
    {"-bs3", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_radio_three">},
    {"-bs4", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_radio_fourfm">},
    {"-bs5", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_radio_five_live">},
    {"-bs6", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_6music">},
    {"-bs7", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_asian_network">},
    {"-bs8", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_radio_four_extra">},
    {"-bs9", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_radio_scotland_fm">},
    {"-bs10", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_radio_wales_fm">},
    {"-en1", 3.0, assemble_address<"http://ice1.somafm.com/groovesalad-128-mp3">},
    {"-en2", 3.0, assemble_address<"http://ice1.somafm.com/dronezone-128-mp3">},
    {"-en3", 3.0, assemble_address<"http://ice1.somafm.com/secretagent-128-mp3">},
    {"-en4", 3.0, assemble_address<"http://ice1.somafm.com/lush-128-mp3">},
    {"-en5", 3.0, assemble_address<"http://ice1.somafm.com/indiepop-128-mp3">},
    {"-en6", 3.0, assemble_address<"http://ice1.somafm.com/spacestation-128-mp3">},
    {"-en7", 3.0, assemble_address<"http://ice1.somafm.com/deepspaceone-128-mp3">},
    {"-en8", 3.0, assemble_address<"http://ice1.somafm.com/u80s-128-mp3">},
    {"-en9", 3.0, assemble_address<"http://ice1.somafm.com/bootliquor-128-mp3">},
    {"-en10", 3.0, assemble_address<"http://ice1.somafm.com/defcon-128-mp3">},
    {"-xt1", 3.0, assemble_address<"http://stream.radioparadise.com/mp3-192">},
    {"-xt2", 3.0, assemble_address<"http://stream.radioparadise.com/mellow-192">},
    {"-mx1", 3.0, assemble_address<"http://icecast.radiofrance.fr/fip-midfi.mp3">},
    {"-mx2", 3.0, assemble_address<"http://icecast.radiofrance.fr/fipjazz-midfi.mp3">},
    {"-mx3", 3.0, assemble_address<"http://icecast.radiofrance.fr/fiprock-midfi.mp3">},
    {"-mx4", 3.0, assemble_address<"http://icecast.radiofrance.fr/fipelectro-midfi.mp3">},
    {"-mx5", 3.0, assemble_address<"http://icecast.radiofrance.fr/fipworld-midfi.mp3">},
    {"-mx6", 3.0, assemble_address<"http://icecast.radiofrance.fr/fipgroove-midfi.mp3">},
    {"-bbc", 3.0, assemble_address<"http://stream.live.vc.bbcmedia.co.uk/bbc_world_service">},
    {"-itv", 3.0, assemble_address<"http://stream.srg-ssr.ch/m/rsj/mp3_128">},
    {"-ys", 0.5, assemble_address<"http://stream.srg-ssr.ch/m/rsc_de/mp3_128">},
    {"-mt", 0.5, assemble_address<"http://stream.srg-ssr.ch/m/rsp/mp3_128">},
};

}  // namespace

// Walks the table front to back and compares each name with std::strcmp, so only the whole string
// in the same case matches. For example, "-bs1" returns the first entry, "-bs10" does not stop at
// "-bs1", and "-BS1" matches nothing. An option that no entry has costs one comparison per entry,
// 32 here. The returned pointer refers to the static table, so it stays valid for the whole run
// and must not be freed. option must point to a NUL-terminated string.
const Preset *find_preset(const char *option) {
  // The loop returns at the first equal name, so a name listed twice would only ever yield its
  // earlier entry, with that entry's volume and address.
  for (const Preset &preset : kPresets)
    if (std::strcmp(option, preset.name) == 0) return &preset;
  // Reached only after every entry has been compared without a match. Callers get null and must
  // check for it before reading name, volume or assemble.
  return nullptr;
}
