// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace quillot {

// The row whose file now holds a row's new name, where that file is one of
// the rows and gets another name itself; nothing otherwise.
using Holder_of_new_name = std::function<std::optional<std::uint32_t>(std::uint32_t row)>;

// The order the rows are renamed in: the listing's, except that a row whose
// new name a later row still holds comes after that row, and that row after
// its own holder, along the chain, so that each rename finds its name freed.
// Rows that hold each other's names (a cycle), and those whose chain runs
// into one, keep the listing's order: their run stops there as before.
// Each row is looked at a bounded number of times, with no recursion: a
// chain as long as a million-file folder costs what its rows do. Empty
// when the order is the listing's.
std::vector<std::uint32_t> Order_freeing_names(std::size_t rows, const Holder_of_new_name& holder);

// The rows by their names, for Holder_of_new_name to look a new name up:
// 8 bytes a row, the names read where the caller keeps them.
class Row_names_index {
public:
    using Name_of_row = std::function<std::string_view(std::uint32_t row)>;
    Row_names_index(std::size_t rows, Name_of_row name_of_row);

    // The row listed under name, or nothing.
    std::optional<std::uint32_t> Row_named(std::string_view name) const;

private:
    Name_of_row name_of_row_;
    // Row + 1 in each used slot, 0 in a free one; a power of two.
    std::vector<std::uint32_t> slots_;
};

}  // namespace quillot
