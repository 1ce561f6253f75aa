// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/found_list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace quillot {
namespace {

// The first row shows at once, the next ones with the batch that follows,
// or all of them when the listing is over.
TEST(Found_list_rows_test, FirstRowShowsAtOnceTheRestByTheBatchOrAll)
{
    Run_record record;
    Found_list_rows rows(record);
    rows.Append("/a/1");
    EXPECT_EQ(rows.Publish(false).added, (Row_span{0, 1}));
    rows.Shown_at_cost(Batch_pacing::Clock::now());
    rows.Append("/a/2");
    rows.Append("/a/3");
    EXPECT_TRUE(rows.Publish(false).added.Empty()) << "the batch shown a moment ago";
    EXPECT_EQ(rows.Publish(true).added, (Row_span{1, 3}));
    EXPECT_EQ(rows.Shown(), 3U);
    EXPECT_EQ(rows.Path(2), "/a/3");
}

// The run empties the list (an undo that reads its record's rows again):
// until the window catches up, a row it still shows reads as nothing; then
// the list starts again, the failed row forgotten.
TEST(Found_list_rows_test, RowsTheRunEmptiedReadAsNothingUntilTheWindowCatchesUp)
{
    Run_record record;
    Found_list_rows rows(record);
    rows.Append("/a/1");
    rows.Append("/a/2");
    rows.Publish(true);
    rows.Set_failed_row(1);
    rows.Clear();
    EXPECT_EQ(rows.Path(1), "");
    EXPECT_EQ(rows.Mark(1), Row_mark::none);
    rows.Append("/b/1");
    const Found_list_rows::Shown_change change = rows.Publish(true);
    EXPECT_TRUE(change.emptied);
    EXPECT_EQ(change.added, (Row_span{0, 1}));
    EXPECT_EQ(rows.Path(0), "/b/1");
    EXPECT_FALSE(rows.Failed_row());
    EXPECT_FALSE(rows.Publish(true).emptied);
}

// One thread appends, as the run lists; the window's publishes and reads
// meanwhile; every path comes back with its bytes.
TEST(Found_list_rows_test, RowsReadWhileTheRunAppendsComeBackExactly)
{
    constexpr int count = 50000;
    Run_record record;
    Found_list_rows rows(record);
    std::thread run([&] {
        for (int row = 0; row < count; ++row)
            rows.Append("/photos/IMG_" + std::to_string(row) + "\xff.jpg");
    });
    std::size_t checked = 0;
    while (rows.Shown() < count) {
        rows.Publish(false);
        for (; checked < rows.Shown(); ++checked)
            ASSERT_EQ(rows.Path(checked), "/photos/IMG_" + std::to_string(checked) + "\xff.jpg");
    }
    run.join();
    EXPECT_EQ(checked, static_cast<std::size_t>(count));
}

}  // namespace
}  // namespace quillot
