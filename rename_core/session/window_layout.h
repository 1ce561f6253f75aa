// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillot {

// Where a control stands in its window, in pixels at 96 dots per inch.
struct Control_place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Window_size {
    int width = 0;
    int height = 0;
};

// The main window as designed, on both systems. A window library that
// sizes a check box or a list to its text keeps the place's left and top.
namespace main_layout {
inline constexpr Control_place window_position{552, 307};
// The classic window's size, and below it a row for the rule's options, the
// preview's line, a row for the case and the part of the name and one for
// the counter's order.
inline constexpr Window_size client_size{814, 518};
inline constexpr Control_place label_file_search{12, 52, 84, 24};
inline constexpr Control_place label_directory{12, 16, 93, 24};
inline constexpr Control_place label1{12, 92, 97, 24};
inline constexpr Control_place speed_button2{737, 70, 36, 39};
inline constexpr Control_place label11{752, 404, 51, 13};
inline constexpr Control_place edit_file_search{128, 56, 357, 21};
inline constexpr Control_place list_box_file_found{16, 120, 469, 289};
inline constexpr Control_place edit_find_path{128, 20, 357, 21};
inline constexpr Control_place directory_outline1{500, 20, 225, 393};
inline constexpr Control_place button_run{740, 21, 73, 40};
inline constexpr Control_place edit_file_replace{128, 92, 357, 21};
inline constexpr Control_place check_box_every_occurrence{16, 417, 150, 20};
inline constexpr Control_place check_box_ignore_case{176, 417, 120, 20};
inline constexpr Control_place check_box_regular_expression{306, 417, 150, 20};
inline constexpr Control_place check_box_fields{466, 417, 150, 20};
inline constexpr Control_place label_preview{16, 440, 782, 18};
inline constexpr Control_place label_case{16, 467, 48, 16};
inline constexpr Control_place combo_box_case{68, 463, 200, 22};
inline constexpr Control_place label_part{288, 467, 84, 16};
inline constexpr Control_place combo_box_part{376, 463, 180, 22};
inline constexpr Control_place label_counter_order{16, 495, 120, 16};
inline constexpr Control_place combo_box_counter_order{140, 491, 230, 22};
// Between check boxes sized to their text; after a label, before its list;
// after a list, before the next label.
inline constexpr int option_gap = 16;
inline constexpr int label_gap = 6;
inline constexpr int list_gap = 24;
// A row of the folder tree.
inline constexpr int folder_tree_row_height = 13;
inline constexpr int help_glyph_width = 23;
inline constexpr int help_glyph_height = 22;
inline constexpr int font_height = 11;
inline constexpr int caption_font_height = 19;
}  // namespace main_layout

namespace about_layout {
inline constexpr Window_size client_size{550, 121};
inline constexpr Control_place label1{16, 8, 500, 16};
inline constexpr Control_place label2{16, 28, 396, 16};
inline constexpr Control_place label3{16, 48, 510, 16};
inline constexpr Control_place label11{92, 96, 369, 13};
inline constexpr Control_place image1{16, 72, 45, 41};
inline constexpr int font_height = 11;
inline constexpr int line_font_height = 13;
}  // namespace about_layout

namespace history_layout {
inline constexpr Window_size client_size{760, 360};
inline constexpr Control_place list_view_runs{12, 12, 736, 300};
inline constexpr Control_place button_undo_run{12, 322, 170, 26};
inline constexpr Control_place button_clear_history{194, 322, 150, 26};
inline constexpr Control_place button_close{664, 322, 84, 26};
inline constexpr int font_height = 11;
}  // namespace history_layout

}  // namespace quillot
