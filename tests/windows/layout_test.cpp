// SPDX-License-Identifier: GPL-3.0-or-later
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

// The outer bounds the window was designed with (830 x 457 at 96 dpi with
// the classic sizeable frame), and the row of options below.
TEST(Layout, WindowBoundsHoldTheDesignedClientArea)
{
    const SIZE size = Window_size_for_client(main_layout::client_size, WS_OVERLAPPEDWINDOW, 0, 96);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, 96);
    EXPECT_EQ(size.cx, main_layout::client_size.width + (frame.right - frame.left));
    EXPECT_EQ(size.cy, main_layout::client_size.height + (frame.bottom - frame.top));
}

}  // namespace
