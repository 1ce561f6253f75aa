// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/compact_path_list.h"

#include "rename_core/names/path_parts.h"

#include <algorithm>
#include <stdexcept>

namespace quillot {

void Compact_path_list::clear()
{
    folder_.clear();
    // Swapping with empty vectors releases their memory, which clear() alone would keep allocated.
    std::vector<std::string>().swap(blocks_);
    std::vector<std::size_t>().swap(first_row_of_block_);
    std::deque<std::uint32_t>().swap(ends_);
}

void Compact_path_list::append(std::string_view path)
{
    const std::string_view name = Name_part(path, native_path_style);
    // The folder is the path with the name's bytes cut off its end, separator included.
    const std::string_view folder = path.substr(0, path.size() - name.size());
    // The first path fixes the folder; each later one must match it byte for byte.
    if (ends_.empty())
        folder_.assign(folder);
    else if (folder != folder_)
        throw std::invalid_argument("Compact_path_list::append: a path outside the list's folder");
    append_name(name);
}

void Compact_path_list::append_name(std::string_view name)
{
    // A new block starts when the last one's spare capacity cannot take the whole name, so no
    // block reallocates; a name longer than block_size gets a block sized to it.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < name.size()) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(block_size, name.size()));
        first_row_of_block_.push_back(ends_.size());
    }
    std::string& block = blocks_.back();
    block.append(name);
    // Ends are offsets within the block, not within the whole list.
    ends_.push_back(static_cast<std::uint32_t>(block.size()));
}

std::string_view Compact_path_list::name_at(std::size_t index) const
{
    if (index >= ends_.size())
        throw std::out_of_range("Compact_path_list::name_at");
    // The row lies in the last block starting at or before it: with blocks starting at rows 0 and
    // 1000, row 1000 gives block 1.
    const auto after = std::upper_bound(first_row_of_block_.begin(), first_row_of_block_.end(), index);
    const auto block = static_cast<std::size_t>(after - first_row_of_block_.begin()) - 1;
    // A block's first row begins at offset 0; any other row begins where the row before it ended.
    const std::size_t begin = index == first_row_of_block_[block] ? 0 : ends_[index - 1];
    return std::string_view(blocks_[block]).substr(begin, ends_[index] - begin);
}

void Compact_path_list::reorder(const std::vector<std::uint32_t>& order)
{
    if (order.size() != ends_.size())
        throw std::invalid_argument("Compact_path_list::reorder: not an order of every row");
    // Building a fresh list and moving it in leaves this one as it was if name_at throws on a bad
    // row.
    Compact_path_list reordered;
    reordered.folder_ = folder_;
    for (const std::uint32_t row : order)
        reordered.append_name(name_at(row));
    *this = std::move(reordered);
}

std::string Compact_path_list::at(std::size_t index) const
{
    const std::string_view name = name_at(index);
    std::string path;
    path.reserve(folder_.size() + name.size());
    path.append(folder_);
    path.append(name);
    return path;
}

}  // namespace quillot
