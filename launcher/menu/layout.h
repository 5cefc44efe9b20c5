// The menu's two layouts: 1280x720 (isHD() true) and 1920x1080.
#pragma once

namespace launcher::menu {

struct layout {
    // The grid: three columns; the first row starts higher when the audio
    // entry needs a third row.
    int x_start, x_step;
    int y_start_with_audio, y_start, y_step;
    const char* box_size;  // the box size as the skin writes it
    // Boxes: normal size, and selected size (10 pixels more on every side)
    int normal_w, normal_h, selected_w, selected_h;
    // Title and glyph corners, relative to the box corner
    int title_dx, title_dy, glyph_dx, glyph_dy;
    // Skin text: the header ("{}" takes the version) and the widget lines
    // of one entry (box, title, glyph)
    const char* header;
    const char* box_line;
    const char* title_line;
    const char* glyph_line;
    const char* vod_title;  // the second entry's title
};

const layout& layout_for(bool hd);

}  // namespace launcher::menu
