// SPDX-License-Identifier: GPL-2.0-or-later
// Playback of one stream address into a named audio sink.
#pragma once

#include <gst/gst.h>

struct PlayerData;

// Plays uri through uridecodebin ! audioconvert ! audioresample ! volume !
// <sink_factory> at the given volume until the stream ends or fails.
// Returns 0 after the end of the stream or an error on the bus, -1 when the
// pipeline cannot be built, linked or started. A null sink_factory counts
// as a sink that cannot be created.
int play_uri(const char *uri, const char *sink_factory, double volume);

// "pad-added" handler of the decoder: links the first raw audio pad to the
// converter.
void pad_added_handler(GstElement *src, GstPad *new_pad, PlayerData *data);
