// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/packed_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillot {
namespace {

// Names of lengths that cross the kept starts, flags among them, read back
// one by one and by cursors that walk, skip within a block and jump blocks.
TEST(Packed_names_test, EveryNameComesBackWhicheverWayItIsRead)
{
    Packed_names names;
    std::vector<std::string> added;
    for (std::size_t index = 0; index < 300; ++index) {
        // Every seventh name is empty and the others are 1 to 97 letters long, and every third
        // name carries the flag. For example, index 99 gives "vvv", flagged.
        std::string name(index % 7 == 0 ? 0 : index % 97 + 1, static_cast<char>('a' + index % 26));
        ASSERT_TRUE(names.Add(name, index % 3 == 0));
        added.push_back(name);
    }
    names.Shrink();
    ASSERT_EQ(names.Count(), added.size());
    for (std::size_t index = 0; index < added.size(); ++index) {
        EXPECT_EQ(names.Name(index), added[index]) << index;
        EXPECT_EQ(names.Flag(index), index % 3 == 0) << index;
    }
    // Steps of 63, 64 and 65, and one past 128, make the cursor skip and jump. Each walk starts
    // from a fresh cursor.
    for (const std::size_t step : {1, 5, 63, 64, 65, 130}) {
        Packed_names::Cursor cursor(names);
        for (std::size_t index = 0; index < added.size(); index += step)
            EXPECT_EQ(cursor.Name(index), added[index]) << "step " << step << " index " << index;
    }
    Packed_names::Cursor cursor(names);
    // One cursor is asked for the same index twice in a row and for neighbours on either side of
    // 64 and 128, so its position carries over from one read to the next.
    for (const std::size_t index : {0, 0, 63, 64, 64, 127, 128, 299})
        EXPECT_EQ(cursor.Name(index), added[index]) << index;
}

TEST(Packed_names_test, NameLongerThanItsLengthHoldsIsRefusedAndNothingAdded)
{
    Packed_names names;
    const std::string longest(Packed_names::longest_name, 'n');
    EXPECT_TRUE(names.Add(longest, true));
    // A name one byte over the limit is refused. The count below shows the refusal added nothing,
    // and a one-argument Add leaves the flag false.
    EXPECT_FALSE(names.Add(longest + "n"));
    EXPECT_TRUE(names.Add("after"));
    ASSERT_EQ(names.Count(), 2u);
    EXPECT_EQ(names.Name(0), longest);
    EXPECT_TRUE(names.Flag(0));
    EXPECT_EQ(names.Name(1), "after");
    EXPECT_FALSE(names.Flag(1));
}

}  // namespace
}  // namespace quillot
