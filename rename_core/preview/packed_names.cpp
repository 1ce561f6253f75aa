// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/packed_names.h"

#include <limits>

namespace quillot {

bool Packed_names::Add(std::string_view name, bool flag)
{
    // The total is checked before appending, so every kept start fits the 32 bits starts_ holds.
    if (name.size() > longest_name || bytes_.size() + name.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    // A start is kept before every 64th name (indexes 0, 64, 128), so Name sums at most 63
    // lengths: index 130 starts at the third kept start plus the lengths of 128 and 129.
    if (lengths_.size() % names_a_start == 0)
        starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    bytes_.Append(name.data(), name.size());
    // The flag rides in bit 15, which longest_name leaves free.
    lengths_.push_back(static_cast<std::uint16_t>(name.size() | (flag ? flag_bit : 0)));
    return true;
}

void Packed_names::Shrink()
{
    bytes_.Shrink_to_fit();
    lengths_.Shrink_to_fit();
    starts_.Shrink_to_fit();
}

std::string_view Packed_names::Name(std::size_t index) const
{
    std::size_t start = starts_[index / names_a_start];
    for (std::size_t before = index - index % names_a_start; before < index; ++before)
        start += Length(before);
    return Bytes(start, Length(index));
}

std::string_view Packed_names::Cursor::Name(std::size_t index)
{
    // Further than the next kept start: from there.
    if (index / names_a_start > index_ / names_a_start) {
        // Past the cursor's block, it jumps to the asked block's kept start rather than summing
        // every length between.
        index_ = index - index % names_a_start;
        start_ = names_.starts_[index / names_a_start];
    }
    // Within one block only the lengths past the last index asked are summed, so an in-order walk
    // adds each length once.
    for (; index_ < index; ++index_)
        start_ += names_.Length(index_);
    return names_.Bytes(start_, names_.Length(index));
}

}  // namespace quillot
