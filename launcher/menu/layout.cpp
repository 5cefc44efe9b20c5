#include "layout.h"

namespace launcher::menu {
namespace {

constexpr layout hd_layout = {
    .x_start = 85, .x_step = 370,
    .y_start_with_audio = 150, .y_start = 200, .y_step = 160,
    .normal_w = 350, .normal_h = 150, .selected_w = 370, .selected_h = 170,
    .title_dx = 55, .title_dy = 35, .glyph_dx = -25, .glyph_dy = 25,
    .header = {1280, 720, 35, 1015, 26, 3, -5, 65, 35, 136, 26, 20, 1150, 650},
    .title_w = 350, .title_font = 28, .glyph_font = 70,
    .vod_title = "VODS",
};

constexpr layout fhd_layout = {
    .x_start = 120, .x_step = 570,
    .y_start_with_audio = 205, .y_start = 250, .y_step = 270,
    .normal_w = 550, .normal_h = 250, .selected_w = 570, .selected_h = 270,
    .title_dx = 180, .title_dy = 85, .glyph_dx = 15, .glyph_dy = 75,
    .header = {1920, 1080, 45, 1680, 33, 8, 25, 85, 45, 156, 45, 30, 1750, 1000},
    .title_w = 370, .title_font = 38, .glyph_font = 120,
    .vod_title = "Video Ondemand",
};

}  // namespace

const layout& layout_for(bool hd) { return hd ? hd_layout : fhd_layout; }

const char header[] =
    "<screen name=\"Vexilo MainMenu\" position=\"center,center\" size=\"%d,%d\" flags=\"wfNoBorder\" backgroundColor=\"#44000000\">\n"
    "                        <widget backgroundColor=\"#44000000\" font=\"KelvraFont;%d\" foregroundColor=\"#20DCE1E3\" halign=\"right\" position=\"%d,%d\" render=\"Label\" size=\"213,64\" source=\"global.CurrentTime\" transparent=\"1\" valign=\"center\" zPosition=\"2\">\n"
    "                            <convert type=\"ClockToText\">Default</convert>\n"
    "                        </widget>\n"
    "                        <eLabel zPosition=\"100\" position=\"%d,%d\" size=\"164,100\" text=\"&#xf06a;\" foregroundColor=\"#20DCE1E3\" font=\"Icons;%d\" halign=\"center\" valign=\"center\" transparent=\"1\" backgroundColor=\"#272727\" />\n"
    "                        <eLabel text=\"Vexilo\" font=\"KelvraFont;%d\" position=\"%d,%d\" size=\"400,80\" backgroundColor=\"#272727\" zPosition=\"-1\" transparent=\"1\" />\n"
    "                        <eLabel text=\"V{}\" font=\"KelvraFont;%d\" position=\"%d,%d\" size=\"400,80\" valign=\"center\" backgroundColor=\"#272727\" zPosition=\"-1\" transparent=\"1\" />\n"
    "                    ";

const char box_line[] = "<widget backgroundColor=\"#20000000\" name=\"entry_%d\" position=\"%d,%d\" size=\"%d,%d\" />";

const char title_line[] = "<widget foregroundColor=\"#20DCE1E3\" backgroundColor=\"#20000000\" text=\"%s\" name=\"label_%d\" position=\"%d,%d\" size=\"%d,84\" zPosition=\"3\" font=\"KelvraFont;%d\" halign=\"center\" valign=\"center\" transparent=\"1\" />";

const char glyph_line[] = "<widget foregroundColor=\"#20DCE1E3\" backgroundColor=\"#20000000\" text=\"%s\" name=\"icon_%d\" position=\"%d,%d\" size=\"180,100\" zPosition=\"3\" transparent=\"1\" font=\"Icons;%d\" halign=\"center\" valign=\"center\" />";

}  // namespace launcher::menu
