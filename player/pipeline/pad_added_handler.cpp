// SPDX-License-Identifier: GPL-2.0-or-later
// Linking the decoder's output into the conversion chain.
#include "pipeline/owned.h"
#include "pipeline/play_uri.h"
#include "pipeline/player_data.h"

// Runs on a streaming thread; reads only data->convert, which is fixed
// before the pipeline starts.
void pad_added_handler(GstElement * /*src*/, GstPad *new_pad, PlayerData *data) {
  Owned<GstPad> sink_pad(gst_element_get_static_pad(data->convert.get(), "sink"));

  if (gst_pad_is_linked(sink_pad.get())) {
    g_print("We are already linked. Ignoring.\n");
    return;
  }

  // A pad without (or with empty) current caps has no media type and is
  // left alone like any other pad that is not raw audio.
  Owned<GstCaps> caps(gst_pad_get_current_caps(new_pad));
  const gchar *type = "";
  if (caps && gst_caps_get_size(caps.get()) > 0)
    type = gst_structure_get_name(gst_caps_get_structure(caps.get(), 0));

  if (!g_str_has_prefix(type, "audio/x-raw")) {
    g_print("It has type '%s' which is not raw audio. Ignoring.\n", type);
    return;
  }

  if (GST_PAD_LINK_FAILED(gst_pad_link(new_pad, sink_pad.get())))
    g_print("Type is '%s' but link failed.\n", type);
  else
    g_print("Link succeeded (type '%s').\n", type);
}
