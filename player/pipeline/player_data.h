// SPDX-License-Identifier: GPL-2.0-or-later
// The record that play_uri shares with the decoder's pad handler.
#pragma once

#include "pipeline/owned.h"
#include "pipeline/stop_pipeline.h"

struct PlayerData {
  Owned<GstElement, StopPipeline> pipeline;  // "Sonaro-pipeline"
  Owned<GstElement> source;                  // uridecodebin "source"
  Owned<GstElement> convert;                 // audioconvert "convert"
  Owned<GstElement> resample;                // audioresample "resample"
  Owned<GstElement> volume;                  // volume "volume"
  Owned<GstElement> sink;                    // caller's sink factory, "sink"
  Owned<GstElement> equalizer;               // equalizer-10bands "mix", never linked
  bool is_live = false;                      // the pipeline started without preroll
};
