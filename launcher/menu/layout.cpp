#include "layout.h"

namespace launcher::menu {
namespace {

// Headers end with the 20 spaces the widget lines continue after; "{}" takes
// the version.
constexpr layout hd_layout = {
    .x_start = 85, .x_step = 370,
    .y_start_with_audio = 150, .y_start = 200, .y_step = 160,
    .box_size = "350,150",
    .normal_w = 350, .normal_h = 150, .selected_w = 370, .selected_h = 170,
    .title_dx = 55, .title_dy = 35, .glyph_dx = -25, .glyph_dy = 25,
    .header =
    "<screen name=\"Vexilo MainMenu\" position=\"center,center\" size=\"1280,720\" flags=\"wfNoBorder\" backgroundColor=\"#44000000\">\n"
    "                        <widget backgroundColor=\"#44000000\" font=\"KelvraFont;35\" foregroundColor=\"#20DCE1E3\" halign=\"right\" position=\"1015,26\" render=\"Label\" size=\"213,64\" source=\"global.CurrentTime\" transparent=\"1\" valign=\"center\" zPosition=\"2\">\n"
    "                            <convert type=\"ClockToText\">Default</convert>\n"
    "                        </widget>\n"
    "                        <eLabel zPosition=\"100\" position=\"3,-5\" size=\"164,100\" text=\"&#xf06a;\" foregroundColor=\"#20DCE1E3\" font=\"Icons;65\" halign=\"center\" valign=\"center\" transparent=\"1\" backgroundColor=\"#272727\" />\n"
    "                        <eLabel text=\"Vexilo\" font=\"KelvraFont;35\" position=\"136,26\" size=\"400,80\" backgroundColor=\"#272727\" zPosition=\"-1\" transparent=\"1\" />\n"
    "                        <eLabel text=\"V{}\" font=\"KelvraFont;20\" position=\"1150,650\" size=\"400,80\" valign=\"center\" backgroundColor=\"#272727\" zPosition=\"-1\" transparent=\"1\" />\n"
    "                    ",
    .title_line = "<widget foregroundColor=\"#20DCE1E3\" backgroundColor=\"#20000000\" text=\"%s\" name=\"label_%d\" position=\"%d,%d\" size=\"350,84\" zPosition=\"3\" font=\"KelvraFont;28\" halign=\"center\" valign=\"center\" transparent=\"1\" />",
    .glyph_line = "<widget foregroundColor=\"#20DCE1E3\" backgroundColor=\"#20000000\" text=\"%s\" name=\"icon_%d\" position=\"%d,%d\" size=\"180,100\" zPosition=\"3\" transparent=\"1\" font=\"Icons;70\" halign=\"center\" valign=\"center\" />",
    .vod_title = "VODS",
};

constexpr layout fhd_layout = {
    .x_start = 120, .x_step = 570,
    .y_start_with_audio = 205, .y_start = 250, .y_step = 270,
    .box_size = "550,250",
    .normal_w = 550, .normal_h = 250, .selected_w = 570, .selected_h = 270,
    .title_dx = 180, .title_dy = 85, .glyph_dx = 15, .glyph_dy = 75,
    .header =
    "<screen name=\"Vexilo MainMenu\" position=\"center,center\" size=\"1920,1080\" flags=\"wfNoBorder\" backgroundColor=\"#44000000\">\n"
    "                        <widget backgroundColor=\"#44000000\" font=\"KelvraFont;45\" foregroundColor=\"#20DCE1E3\" halign=\"right\" position=\"1680,33\" render=\"Label\" size=\"213,64\" source=\"global.CurrentTime\" transparent=\"1\" valign=\"center\" zPosition=\"2\">\n"
    "                            <convert type=\"ClockToText\">Default</convert>\n"
    "                        </widget>\n"
    "                        <eLabel zPosition=\"100\" position=\"8,25\" size=\"164,100\" text=\"&#xf06a;\" foregroundColor=\"#20DCE1E3\" font=\"Icons;85\" halign=\"center\" valign=\"center\" transparent=\"1\" backgroundColor=\"#272727\" />\n"
    "                        <eLabel text=\"Vexilo\" font=\"KelvraFont;45\" position=\"156,45\" size=\"400,80\" backgroundColor=\"#272727\" zPosition=\"-1\" transparent=\"1\" />\n"
    "                        <eLabel text=\"V{}\" font=\"KelvraFont;30\" position=\"1750,1000\" size=\"400,80\" valign=\"center\" backgroundColor=\"#272727\" zPosition=\"-1\" transparent=\"1\" />\n"
    "                    ",
    .title_line = "<widget foregroundColor=\"#20DCE1E3\" backgroundColor=\"#20000000\" text=\"%s\" name=\"label_%d\" position=\"%d,%d\" size=\"370,84\" zPosition=\"3\" font=\"KelvraFont;38\" halign=\"center\" valign=\"center\" transparent=\"1\" />",
    .glyph_line = "<widget foregroundColor=\"#20DCE1E3\" backgroundColor=\"#20000000\" text=\"%s\" name=\"icon_%d\" position=\"%d,%d\" size=\"180,100\" zPosition=\"3\" transparent=\"1\" font=\"Icons;120\" halign=\"center\" valign=\"center\" />",
    .vod_title = "Video Ondemand",
};

}  // namespace

const layout& layout_for(bool hd) { return hd ? hd_layout : fhd_layout; }

const char box_line[] = "<widget backgroundColor=\"#20000000\" name=\"entry_%d\" position=\"%d,%d\" size=\"%s\" />";

}  // namespace launcher::menu
