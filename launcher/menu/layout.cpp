#include "layout.h"

#include "../module/py/call.h"

namespace launcher::menu {
namespace {

constexpr layout hd_layout = {
    .x_start = 85, .x_step = 370,
    .y_start_with_audio = 150, .y_start = 200, .y_step = 160,
    .selected_w = 370, .selected_h = 170,
    .header = {1280, 720, 35, 1015, 26, 3, -5, 65, 35, 136, 26, 20, 1150, 650},
    .box = {0, 0, 350, 150},
    .widgets = {55, 35, 350, 28, -25, 25, 70},
    .vod_title = "VODS",
};

constexpr layout fhd_layout = {
    .x_start = 120, .x_step = 570,
    .y_start_with_audio = 205, .y_start = 250, .y_step = 270,
    .selected_w = 570, .selected_h = 270,
    .header = {1920, 1080, 45, 1680, 33, 8, 25, 85, 45, 156, 45, 30, 1750, 1000},
    .box = {0, 0, 550, 250},
    .widgets = {180, 85, 370, 38, 15, 75, 120},
    .vod_title = "Video Ondemand",
};

}  // namespace

const layout& answered_layout(const py::frame& f) {
    return py::truth(f.global("isHD")()) > 0 ? hd_layout : fhd_layout;
}

}  // namespace launcher::menu
