// The menu's two layouts: 1280x720 (isHD() true) and 1920x1080.
#pragma once

#include "../module/py/method.h"

namespace launcher::menu {

// Places in a widget's number list.
enum : unsigned { dx, dy, width, height };

struct layout {
    // The grid: three columns; the first row starts higher when the audio
    // entry needs a third row.
    short x_start, x_step;
    short y_start_with_audio, y_start, y_step;
    // The selected box: 10 pixels more on every side than the normal one
    short selected_w, selected_h;
    // The numbers the skin texts write, in their order. Header: screen
    // size, clock font and corner, logo corner and glyph size, name font and
    // corner, version font and corner. Box: corner offset (none) and normal
    // size. Widgets: the title's corner offset, width and font size, then
    // the glyph's corner offset and font size.
    short header[14], box[4], widgets[7];
    py::name vod_title;  // the second entry's title
};

// The layout of isHD()'s answer. When the call failed, the error stays set
// (the steps that follow do nothing) and the layout is the 1920x1080 one.
const layout& answered_layout(const py::frame& f);

}  // namespace launcher::menu
