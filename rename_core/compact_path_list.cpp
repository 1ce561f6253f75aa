/*
 * Holds the paths of one folder's files. The folder is kept once, taken from the first path, and
 * each name is appended into fixed-size character blocks. A row records its block and offset, and
 * a name ends where the next row in the same block starts, or at its block's end. Because a name
 * never spans two blocks, name_at needs no stored length.
 */
#include "rename_core/compact_path_list.h"

#include "rename_core/path_parts.h"

#include <algorithm>
#include <stdexcept>

namespace quillot {

void Compact_path_list::clear()
{
    folder_.clear();
    // Swapping with empty containers gives their memory back, which clear() would keep.
    std::vector<std::string>().swap(blocks_);
    std::deque<Row>().swap(rows_);
}

void Compact_path_list::append(std::string_view path)
{
    const std::string_view name = Name_part(path, native_path_style);
    // The folder is what precedes the name, its trailing separator included.
    const std::string_view folder = path.substr(0, path.size() - name.size());
    if (rows_.empty())
        folder_.assign(folder);
    else if (folder != folder_)
        throw std::invalid_argument("Compact_path_list::append: a path outside the list's folder");
    // A new block is opened when the last one lacks room, so a name is never split. A name longer
    // than block_size gets a block of its own size.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < name.size()) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(block_size, name.size()));
    }
    std::string& block = blocks_.back();
    rows_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(block.size())});
    block.append(name);
}

std::string_view Compact_path_list::name_at(std::size_t index) const
{
    if (index >= rows_.size())
        throw std::out_of_range("Compact_path_list::name_at");
    const Row row = rows_[index];
    const std::string& block = blocks_[row.block];
    // For example, in block "ab.txtc.txt" with rows at offsets 0 and 6, row 0 ends at 6 and gives
    // "ab.txt".
    const bool next_in_block = index + 1 < rows_.size() && rows_[index + 1].block == row.block;
    const std::size_t end = next_in_block ? rows_[index + 1].offset : block.size();
    return std::string_view(block).substr(row.offset, end - row.offset);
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
