// SPDX-License-Identifier: GPL-2.0-or-later
// Taking a pipeline down to NULL.
#include "pipeline/stop_pipeline.h"

namespace {

// A failed attempt leaves every streaming thread stopped, so the next one
// starts from states nothing else changes; one more is a margin.
constexpr int kStopAttempts = 3;

bool reached_null(GstElement *pipeline) {
  GstState state = GST_STATE_VOID_PENDING;
  return gst_element_get_state(pipeline, &state, nullptr, 0) == GST_STATE_CHANGE_SUCCESS &&
         state == GST_STATE_NULL;
}

}  // namespace

void abort_pending_change(GstElement *element) {
  GST_STATE_LOCK(element);
  gst_element_abort_state(element);
  GST_STATE_UNLOCK(element);
}

// A pause or play the buffering rule asked for may still be under way when
// playback ends, and the way down would then start from the state it aims
// at, not from the one the pipeline is in. Even from a settled state, an
// element that a failing stream left with a failed change can make the way
// down stop at READY, so NULL is checked and asked for again.
void StopPipeline::operator()(GstElement *pipeline) const {
  abort_pending_change(pipeline);
  for (int attempt = 0; attempt < kStopAttempts && !reached_null(pipeline); ++attempt)
    gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}
