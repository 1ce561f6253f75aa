// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <tuple>

namespace quillot {
namespace {

TEST(Wall_clock_test, EveryDateLetter)
{
    // 2024-02-29 07:08:09, day 60 of a leap year.
    std::int64_t time = 0;
    // Wall_clock_of fills time and returns false for a date that does not exist. 2024 is a leap
    // year, so February 29 is accepted.
    ASSERT_TRUE(Wall_clock_of(2024, 2, 29, 7, 8, 9, time));
    EXPECT_EQ(Formatted_date(time, "%Y|%y|%m|%d|%H|%M|%S|%j|%%|x"), "2024|24|02|29|07|08|09|060|%|x");
    ASSERT_TRUE(Wall_clock_of(1969, 12, 31, 23, 59, 59, time));
    // A time before 1970 still formats, and day 365 is the last of the common year 1969.
    EXPECT_EQ(Formatted_date(time, "%Y-%m-%d %H:%M:%S %j"), "1969-12-31 23:59:59 365");
    // Month 0, February 29 in 2023, April 31 and month 13 are all refused.
    for (const auto& [year, month, day] : {std::tuple{0, 0, 0}, {2023, 2, 29}, {2023, 4, 31}, {2023, 13, 1}})
        EXPECT_FALSE(Wall_clock_of(year, month, day, 0, 0, 0, time)) << year << "-" << month << "-" << day;
    // The index of the '%' that opens an unknown letter. A valid format gives npos, and "%%" is a
    // literal percent.
    EXPECT_EQ(Bad_date_format_at("%Y-%q"), 3U);
    EXPECT_EQ(Bad_date_format_at("%Y %%"), std::string_view::npos);
}

}  // namespace
}  // namespace quillot
