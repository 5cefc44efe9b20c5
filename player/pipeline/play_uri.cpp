// SPDX-License-Identifier: GPL-2.0-or-later
// Building, starting and running the playback pipeline.
#include "pipeline/play_uri.h"

#include <cstdio>

#include "pipeline/owned.h"
#include "pipeline/player_data.h"
#include "pipeline/stop_pipeline.h"

namespace {

// The messages the run waits for; the bus drops every other kind unread.
constexpr auto kBusMessages = static_cast<GstMessageType>(
    GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_BUFFERING | GST_MESSAGE_STATE_CHANGED |
    GST_MESSAGE_CLOCK_LOST);

// A pause asked for between the preroll and GStreamer's own step on to
// PLAYING cancels that step but stays pending with the pipeline already in
// PAUSED: nothing would complete it, every later PLAYING request would be
// taken as under way, and the stream would never end. Dropping the stale
// change and asking for PAUSED again leaves the pipeline plainly paused.
void finish_stranded_pause(GstElement *pipeline) {
  GstState state, pending;
  if (gst_element_get_state(pipeline, &state, &pending, 0) != GST_STATE_CHANGE_ASYNC ||
      state != GST_STATE_PAUSED || pending != GST_STATE_PAUSED)
    return;
  abort_pending_change(pipeline);
  gst_element_set_state(pipeline, GST_STATE_PAUSED);
}

// Handles one bus message; returns true when playback is over.
bool handle_message(PlayerData &data, GstMessage *msg) {
  GstElement *pipeline = data.pipeline.get();
  switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_EOS:
      g_print("End-Of-Stream reached.\n");
      return true;

    case GST_MESSAGE_ERROR: {
      Owned<GError> err;
      Owned<gchar> debug_info;
      gst_message_parse_error(msg, err.out(), debug_info.out());
      // Dropped: an error during playback ends the run silently (player/README.md, "Command line").
      return true;
    }

    case GST_MESSAGE_BUFFERING: {
      gint percent = 0;
      // A live source cannot be paused to fill its buffers.
      if (data.is_live) break;
      gst_message_parse_buffering(msg, &percent);
      g_print("Buffering (%3d%%)\r", percent);
      gst_element_set_state(pipeline, percent < 100 ? GST_STATE_PAUSED : GST_STATE_PLAYING);
      if (percent < 100) finish_stranded_pause(pipeline);
      break;
    }

    case GST_MESSAGE_STATE_CHANGED:
      if (GST_MESSAGE_SRC(msg) == GST_OBJECT(pipeline)) {
        GstState old_state, new_state, pending_state;
        gst_message_parse_state_changed(msg, &old_state, &new_state, &pending_state);
        g_print("Pipeline state changed from %s to %s:\n", gst_element_state_get_name(old_state),
                gst_element_state_get_name(new_state));
      }
      break;

    case GST_MESSAGE_CLOCK_LOST:
      // Going through PAUSED makes the pipeline select a new clock.
      gst_element_set_state(pipeline, GST_STATE_PAUSED);
      gst_element_set_state(pipeline, GST_STATE_PLAYING);
      break;

    default:
      g_printerr("Unexpected message received.\n");
      break;
  }
  return false;
}

}  // namespace

int play_uri(const char *uri, const char *sink_factory, double volume) {
  PlayerData data{};
  bool terminate = false;

  // Dropping GStreamer's console logger before gst_init() keeps even the
  // log lines of the initialisation itself off the console when GST_DEBUG
  // is set; removed afterwards, those would already have been written.
  gst_debug_remove_log_function(nullptr);
  gst_init(nullptr, nullptr);

  data.source = adopt(gst_element_factory_make("uridecodebin", "source"));
  data.convert = adopt(gst_element_factory_make("audioconvert", "convert"));
  data.resample = adopt(gst_element_factory_make("audioresample", "resample"));
  data.volume = adopt(gst_element_factory_make("volume", "volume"));
  // No sink name is treated like an unknown one, never handed to GStreamer.
  if (sink_factory != nullptr) data.sink = adopt(gst_element_factory_make(sink_factory, "sink"));
  data.pipeline = adopt<StopPipeline>(gst_pipeline_new("Sonaro-pipeline"));
  data.equalizer = adopt(gst_element_factory_make("equalizer-10bands", "mix"));

  if (!data.equalizer) {
    std::puts("Failed to create mixer");
    return -1;
  }
  if (!data.pipeline || !data.source || !data.convert || !data.resample || !data.volume ||
      !data.sink) {
    g_printerr("Not all elements could be created.\n");
    return -1;
  }

  gst_bin_add_many(GST_BIN(data.pipeline.get()), data.source.get(), data.convert.get(),
                   data.resample.get(), data.volume.get(), data.sink.get(), nullptr);
  if (!gst_element_link_many(data.convert.get(), data.resample.get(), data.volume.get(),
                             data.sink.get(), nullptr)) {
    g_printerr("Elements could not be linked.\n");
    return -1;
  }

  g_object_set(data.volume.get(), "volume", volume, nullptr);
  g_object_set(data.source.get(), "uri", uri, nullptr);
  g_signal_connect_data(data.source.get(), "pad-added", G_CALLBACK(pad_added_handler), &data,
                        nullptr, static_cast<GConnectFlags>(0));

  switch (gst_element_set_state(data.pipeline.get(), GST_STATE_PLAYING)) {
    case GST_STATE_CHANGE_FAILURE:
      g_printerr("Unable to set the pipeline to the playing state.\n");
      return -1;
    case GST_STATE_CHANGE_NO_PREROLL:
      data.is_live = true;
      break;
    case GST_STATE_CHANGE_ASYNC:
      g_print("Audio Sync using %s\n", sink_factory);
      break;
    case GST_STATE_CHANGE_SUCCESS:
      break;
  }

  Owned<GstBus> bus(gst_element_get_bus(data.pipeline.get()));
  do {
    Owned<GstMessage> msg(gst_bus_timed_pop_filtered(bus.get(), GST_CLOCK_TIME_NONE, kBusMessages));
    if (msg) terminate = handle_message(data, msg.get());
  } while (!terminate);

  // Leaving the scope releases the bus, then brings the pipeline to NULL
  // and releases it.
  return 0;
}
