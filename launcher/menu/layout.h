// The menu's two layouts: 1280x720 (isHD() true) and 1920x1080.
#pragma once

#include "../module/py/names.h"

namespace launcher::menu {

struct layout {
    // The grid: three columns; the first row starts higher when the audio
    // entry needs a third row.
    int x_start, x_step;
    int y_start_with_audio, y_start, y_step;
    // Boxes: normal size (as the skin writes it), and selected size (10
    // pixels more on every side)
    int normal_w, normal_h, selected_w, selected_h;
    // Title and glyph corners, relative to the box corner
    int title_dx, title_dy, glyph_dx, glyph_dy;
    // The numbers the header writes, in its order: screen size, clock font
    // and corner, logo corner and glyph size, name font and corner, version
    // font and corner
    long header[14];
    // Title width and font size, glyph font size
    int title_w, title_font, glyph_font;
    py::name vod_title;  // the second entry's title
};

const layout& layout_for(bool hd);

// The skin text. The header ends with the 20 spaces the widget lines
// continue after; "%d" takes the next number, "{}" the version, "%s" the
// entry's text. Box line: number, corner, size (the first answer's layout).
// Title line: text, number, corner, width, font size. Glyph line: text,
// number, corner, font size.
extern const char header[], box_line[], title_line[], glyph_line[];

}  // namespace launcher::menu
