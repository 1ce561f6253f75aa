// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// The paths of one folder's files: the folder, with its separator, is kept
// once and the names follow each other in blocks of 256 KiB, each row
// costing its name and 4 bytes: where its name ends in its block. Nothing
// grows by doubling: a buffer that doubles holds up to twice its bytes, and
// three times while it moves, and a million rows would pay that at their
// peak. Paths come back with exactly the bytes that went in.
class Compact_path_list {
public:
    void clear();
    // Every path after the first must start with the first one's folder;
    // another raises std::invalid_argument.
    void append(std::string_view path);
    std::size_t size() const { return ends_.size(); }
    std::string at(std::size_t index) const;
    // The row's name, a view valid until the list changes.
    std::string_view name_at(std::size_t index) const;
    // What every path starts with: the folder and its separator.
    std::string_view folder() const { return folder_; }
    // The rows in order: order[i] is the row that comes i-th. The names
    // are copied once into blocks of their own.
    void reorder(const std::vector<std::uint32_t>& order);

    static constexpr std::size_t block_size = std::size_t{1} << 18;

private:
    void append_name(std::string_view name);

    std::string folder_;               // what the first path held up to its last "/", inclusive
    std::vector<std::string> blocks_;  // each block_size long, or one name longer
    std::vector<std::size_t> first_row_of_block_;
    std::deque<std::uint32_t> ends_;  // where each row's name ends in its block; grows a few hundred bytes at a time
};

}  // namespace quillot
