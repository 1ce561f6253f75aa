// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/rename_order.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quillot {
namespace {

using Order = std::vector<std::uint32_t>;

// Each row's holder, as a table: row → the row whose name it takes.
Order Order_of(std::size_t rows, const std::map<std::uint32_t, std::uint32_t>& holders)
{
    // Order_freeing_names asks this callback for each row's holder. A row missing from the map
    // holds no name and yields nullopt.
    return Order_freeing_names(rows, [&](std::uint32_t row) -> std::optional<std::uint32_t> {
        const auto found = holders.find(row);
        return found == holders.end() ? std::nullopt : std::optional(found->second);
    });
}

TEST(Order_freeing_names, EachRowAfterTheOneHoldingItsName)
{
    struct Case {
        const char* what;
        std::size_t rows;
        std::map<std::uint32_t, std::uint32_t> holders;
        Order expected;  // empty: the listing's
    };
    // Trace of "a chain of three": row 0 wants row 1's name and row 1 wants row 2's. So row 2 goes
    // first, then 1, then 0, then the untouched row 3, giving {2, 1, 0, 3}. A holder that comes
    // earlier in the listing needs no reordering, because it is renamed first anyway. Any cycle
    // reachable from a chain makes the whole result empty, while a cycle beside an independent
    // chain does not. A holder index past the row count is treated as no holder.
    const Case cases[] = {
        {"no holder", 3, {}, {}},
        {"held by an earlier row, renamed before it anyway", 3, {{2, 0}}, {}},
        {"a chain of two", 2, {{0, 1}}, {1, 0}},
        {"a chain of three", 4, {{0, 1}, {1, 2}}, {2, 1, 0, 3}},
        {"a shift: every number up by one", 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {4, 3, 2, 1, 0}},
        {"two chains, each in its place", 5, {{0, 2}, {3, 4}}, {2, 0, 1, 4, 3}},
        {"a chain starting further down", 4, {{2, 3}}, {0, 1, 3, 2}},
        {"a row holding its own name is no chain", 2, {{0, 0}}, {}},
        {"a swap keeps the listing's order", 2, {{0, 1}, {1, 0}}, {}},
        {"a rotation keeps it", 3, {{0, 1}, {1, 2}, {2, 0}}, {}},
        {"a chain into a cycle keeps it", 4, {{0, 1}, {1, 2}, {2, 1}}, {}},
        {"a chain beside a cycle still goes through", 4, {{0, 1}, {1, 0}, {2, 3}}, {0, 1, 3, 2}},
        {"a holder past the rows is none", 2, {{0, 7}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Order_of(c.rows, c.holders), c.expected) << c.what;
}

// A chain as long as a million-file folder: no recursion, and each row
// asked for its holder a bounded number of times.
TEST(Order_freeing_names, AMillionLongChainIsFollowedWithoutRecursion)
{
    // Row r is held by row r + 1 for every row but the last. This makes one chain through all
    // million rows, so the order must be the listing exactly reversed.
    constexpr std::uint32_t rows = 1'000'000;
    std::vector<int> asked(rows, 0);
    const Order order = Order_freeing_names(rows, [&](std::uint32_t row) -> std::optional<std::uint32_t> {
        ++asked[row];
        return row + 1 < rows ? std::optional(row + 1) : std::nullopt;
    });
    ASSERT_EQ(order.size(), rows);
    EXPECT_EQ(order.front(), rows - 1);
    EXPECT_EQ(order.back(), 0u);
    // At most two lookups per row shows that each link is followed a bounded number of times
    // instead of the chain being re-walked from every row.
    EXPECT_LE(*std::max_element(asked.begin(), asked.end()), 2);
}

TEST(Row_names_index, FindsEachRowByItsExactName)
{
    // "a" appears at rows 0 and 3; the test expects row 0 to be returned.
    const std::vector<std::string> names = {"a", "B", "photo_1.jpg", "a", "é"};
    const Row_names_index index(names.size(), [&](std::uint32_t row) { return std::string_view(names[row]); });
    EXPECT_EQ(index.Row_named("a"), 0u);
    EXPECT_EQ(index.Row_named("B"), 1u);
    EXPECT_EQ(index.Row_named("photo_1.jpg"), 2u);
    EXPECT_EQ(index.Row_named("é"), 4u);
    // Lookups are exact byte comparisons: "b" does not find "B", "photo_1.JPG" does not find
    // "photo_1.jpg", and an empty name finds no row.
    EXPECT_EQ(index.Row_named("b"), std::nullopt);
    EXPECT_EQ(index.Row_named("photo_1.JPG"), std::nullopt);
    EXPECT_EQ(index.Row_named(""), std::nullopt);
}

}  // namespace
}  // namespace quillot
