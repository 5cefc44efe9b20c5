// The menu's two layouts: 1280x720 (isHD() true) and 1920x1080.
#pragma once

#include "../module/py/names.h"

namespace launcher::menu {

struct layout {
    // The grid: three columns; the first row starts higher when the audio
    // entry needs a third row.
    int x_start, x_step;
    int y_start_with_audio, y_start, y_step;
    const char* box_size;  // the box size as the skin writes it (the first answer's layout)
    // Boxes: normal size, and selected size (10 pixels more on every side)
    int normal_w, normal_h, selected_w, selected_h;
    // Title and glyph corners, relative to the box corner
    int title_dx, title_dy, glyph_dx, glyph_dy;
    // Skin text: the header ("{}" takes the version) and the title and
    // glyph lines of one entry ("%d" takes the entry number and corner,
    // "%s" the text)
    const char* header;
    const char* title_line;
    const char* glyph_line;
    py::name vod_title;  // the second entry's title
};

const layout& layout_for(bool hd);

// The box line of one entry: number, corner and size.
extern const char box_line[];

}  // namespace launcher::menu
