// SPDX-License-Identifier: GPL-2.0-or-later
// Taking a pipeline down: dropping a state change under way, and reaching
// NULL before the last reference goes.
#pragma once

#include <gst/gst.h>

// Drops the state change the element has under way, if any: it stays in the
// state it has reached, and the next change starts from there.
void abort_pending_change(GstElement *element);

// A pipeline is brought down to NULL before its last reference goes, on
// every path: GStreamer refuses to dispose of an element that still runs.
struct StopPipeline {
  void operator()(GstElement *pipeline) const;
};
