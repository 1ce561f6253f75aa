// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/window_place.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

struct Place_case {
    const char* label;
    Screen_rect frame;
    Screen_rect work_area;
    Screen_rect expected;
};

// The classic place where the frame fits; moved just enough where it does
// not; against the top left where the work area is smaller than the frame.
TEST(Window_place_test, FrameKeepsItsPlaceWhereItFitsElseMovesJustEnough)
{
    const Place_case cases[] = {
        {"fits a 1920x1080 screen", {552, 307, 830, 560}, {0, 0, 1920, 1040}, {552, 307, 830, 560}},
        {"fits exactly", {552, 307, 830, 560}, {0, 0, 1382, 867}, {552, 307, 830, 560}},
        {"1024x768 with a panel", {552, 307, 830, 560}, {0, 0, 1024, 728}, {194, 168, 830, 560}},
        {"one pixel short", {552, 307, 830, 560}, {0, 0, 1381, 866}, {551, 306, 830, 560}},
        {"smaller than the frame", {552, 307, 830, 560}, {0, 0, 800, 500}, {0, 0, 830, 560}},
        {"a panel on the left and top", {552, 307, 830, 560}, {64, 32, 960, 736}, {194, 208, 830, 560}},
        {"on a second screen", {2000, 300, 830, 560}, {1920, 0, 1280, 1024}, {2000, 300, 830, 560}},
    };
    for (const Place_case& c : cases)
        EXPECT_EQ(Fitted_in(c.frame, c.work_area), c.expected) << c.label;
}

}  // namespace
}  // namespace quillot
