// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/readable_colour.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

// The credit line's navy where it reads on the face, the theme's text
// colour where the face is dark.
TEST(Readable_colour_test, NavyOnlyWhereItReads)
{
    const Rgb navy{0, 0, 128};
    struct Case {
        const char* label;
        Rgb face;
        bool navy_kept;
    };
    const Case cases[] = {
        {"the classic grey", {0xf0, 0xf0, 0xf0}, true},
        {"white", {255, 255, 255}, true},
        {"black", {0, 0, 0}, false},
        {"a dark blue", {0x20, 0x20, 0x40}, false},
        {"a mid grey", {0x80, 0x80, 0x80}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reads_on(navy, c.face), c.navy_kept) << c.label;
    }
    EXPECT_NEAR(Contrast_ratio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(Contrast_ratio({9, 9, 9}, {9, 9, 9}), 1.0);
}

}  // namespace
}  // namespace quillot
