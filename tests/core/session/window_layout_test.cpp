// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/window_layout.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

// The controls fit in the client area, and none overlaps another.
TEST(Window_layout_test, ControlsFitTheClientAreaWithoutOverlap)
{
    namespace layout = main_layout;
    // Every control placed in the main layout is listed here, so each one is checked against the
    // client area and against every other control.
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
                                    layout::combo_box_part,
                                    layout::label_counter_order,
                                    layout::combo_box_counter_order};
    for (const Control_place& place : places) {
        // Touching the client area's right edge still fits, because the check is `<=`. For
        // example, left 10 and width 100 end at 110, which passes when the client width is exactly
        // 110.
        EXPECT_LE(place.left + place.width, layout::client_size.width);
        EXPECT_LE(place.top + place.height, layout::client_size.height);
    }
    // Every pair is compared twice, once in each order. This does no harm because the "apart" test
    // below gives the same answer either way.
    for (const Control_place& one : places)
        for (const Control_place& other : places) {
            // The controls are compared by address, not by value, so that a control is never
            // tested against itself, which would always count as an overlap.
            if (&one == &other)
                continue;
            // Two rectangles are apart when one lies wholly to the left of, right of, above or
            // below the other. Shared edges count as apart: a control at left 0 with width 50 and
            // another at left 50 gives 50 <= 50.
            const bool apart = one.left + one.width <= other.left || other.left + other.width <= one.left ||
                               one.top + one.height <= other.top || other.top + other.height <= one.top;
            // When an overlap is reported, the message gives both top-left corners so the two
            // controls can be found.
            EXPECT_TRUE(apart) << one.left << "," << one.top << " and " << other.left << "," << other.top;
        }
}

}  // namespace
}  // namespace quillot
