#include "windows/controls/Layout.h"

#include <gtest/gtest.h>

namespace {

TEST(Layout, ScalesWithTheMonitorsDotsPerInch)
{
    struct Case {
        UINT dpi;
        RECT run_button;
    };
    const Case cases[] = {{96, {740, 21, 813, 61}},
                          {120, {925, 26, 1016, 76}},
                          {144, {1110, 32, 1220, 92}},
                          {192, {1480, 42, 1626, 122}}};
    for (const Case& c : cases) {
        const RECT bounds = Scaled(main_layout::button_run, c.dpi);
        EXPECT_EQ(bounds.left, c.run_button.left) << c.dpi;
        EXPECT_EQ(bounds.top, c.run_button.top) << c.dpi;
        EXPECT_EQ(bounds.right, c.run_button.right) << c.dpi;
        EXPECT_EQ(bounds.bottom, c.run_button.bottom) << c.dpi;
    }
}

// The controls fit in the client area, and none overlaps another.
TEST(Layout, ControlsFitTheClientAreaWithoutOverlap)
{
    namespace layout = main_layout;
    const Control_place places[] = {layout::label_file_search,
                                    layout::label_directory,
                                    layout::label1,
                                    layout::speed_button2,
                                    layout::label11,
                                    layout::edit_file_search,
                                    layout::list_box_file_found,
                                    layout::edit_find_path,
                                    layout::directory_outline1,
                                    layout::button_run,
                                    layout::edit_file_replace,
                                    layout::check_box_every_occurrence,
                                    layout::check_box_ignore_case,
                                    layout::check_box_regular_expression,
                                    layout::check_box_fields,
                                    layout::label_preview,
                                    layout::label_case,
                                    layout::combo_box_case,
                                    layout::label_part,
                                    layout::combo_box_part};
    for (const Control_place& place : places) {
        EXPECT_LE(place.left + place.width, layout::client_size.cx);
        EXPECT_LE(place.top + place.height, layout::client_size.cy);
    }
    for (const Control_place& one : places)
        for (const Control_place& other : places) {
            if (&one == &other)
                continue;
            const bool apart = one.left + one.width <= other.left || other.left + other.width <= one.left ||
                               one.top + one.height <= other.top || other.top + other.height <= one.top;
            EXPECT_TRUE(apart) << one.left << "," << one.top << " and " << other.left << "," << other.top;
        }
}

// The outer bounds the window was designed with (830 x 457 at 96 dpi with
// the classic sizeable frame), and the row of options below.
TEST(Layout, WindowBoundsHoldTheDesignedClientArea)
{
    const SIZE size = Window_size_for_client(main_layout::client_size, WS_OVERLAPPEDWINDOW, 0, 96);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, 96);
    EXPECT_EQ(size.cx, main_layout::client_size.cx + (frame.right - frame.left));
    EXPECT_EQ(size.cy, main_layout::client_size.cy + (frame.bottom - frame.top));
}

}  // namespace
