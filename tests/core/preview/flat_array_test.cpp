// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/flat_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quillot {
namespace {

Flat_array<std::uint32_t> Counted_to(std::uint32_t count)
{
    Flat_array<std::uint32_t> values;
    for (std::uint32_t value = 0; value < count; ++value)
        values.push_back(value * 7);
    return values;
}

void Expect_counted_to(const Flat_array<std::uint32_t>& values, std::uint32_t count, const char* label)
{
    ASSERT_EQ(values.size(), count) << label;
    for (std::uint32_t value = 0; value < count; ++value)
        ASSERT_EQ(values[value], value * 7) << label << " at " << value;
}

// Grown through many reallocations, copied, moved, shrunk: every value is
// where it was put, and a copy is its own.
TEST(Flat_array_test, ValuesOutliveGrowingCopyingMovingAndShrinking)
{
    // A hundred thousand pushes take the array through many reallocations.
    Flat_array<std::uint32_t> values = Counted_to(100000);
    Expect_counted_to(values, 100000, "grown");
    Flat_array<std::uint32_t> copy = values;
    Expect_counted_to(copy, 100000, "copy");
    // Growing the copy and then checking the original shows that the two do not share storage.
    copy.push_back(1);
    Expect_counted_to(values, 100000, "copied from");
    values.Shrink_to_fit();
    Expect_counted_to(values, 100000, "shrunk");
    const std::uint32_t more[] = {700000, 700007};
    // Appending right after a shrink forces growth from a full buffer.
    values.Append(more, 2);
    Expect_counted_to(values, 100002, "appended after shrinking");
    Flat_array<std::uint32_t> moved = std::move(values);
    Expect_counted_to(moved, 100002, "moved");
    EXPECT_EQ(values.size(), 0U);  // NOLINT(bugprone-use-after-move): a moved-from array is empty
    copy = Counted_to(3);
    Expect_counted_to(copy, 3, "assigned");
    // Assigning an empty array and shrinking it leaves nothing held. The push_back then checks
    // that growth starts again from there.
    copy = Flat_array<std::uint32_t>();
    copy.Shrink_to_fit();
    EXPECT_EQ(copy.size(), 0U);
    copy.push_back(0);
    Expect_counted_to(copy, 1, "grown again from nothing");
}

}  // namespace
}  // namespace quillot
