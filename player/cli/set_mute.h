// SPDX-License-Identifier: GPL-2.0-or-later
// Mute control of the receiver's DVB audio decoder.
#pragma once

// Mutes (mute != 0) or unmutes the decoder. Failures are silent: a missing
// device or a refused request leaves things as they are.
void set_mute(int mute);
