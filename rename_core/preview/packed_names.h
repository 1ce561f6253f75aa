// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/preview/flat_array.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillot {

// Names end to end in one buffer, each with its length in 15 bits and a flag
// of its owner's in the bit above, and the start of every 64th: two bytes a
// name and a sixteenth more, where each name's end would take four. A name's
// start is summed from the nearest one kept; a Cursor walks the names in
// order at no more cost than that.
class Packed_names {
public:
    static constexpr std::size_t longest_name = 0x7fff;

    // False, nothing added, for a name longer than longest_name or past
    // four gigabytes in all.
    bool Add(std::string_view name, bool flag = false);
    // Lets go of the room kept for names to come.
    void Shrink();

    std::size_t Count() const { return lengths_.size(); }
    std::string_view Name(std::size_t index) const;
    bool Flag(std::size_t index) const { return (lengths_[index] & flag_bit) != 0; }

    // Reads names at rising indexes, each from where the last one ended.
    class Cursor {
    public:
        explicit Cursor(const Packed_names& names) : names_(names) {}
        // index: at least the last one asked.
        std::string_view Name(std::size_t index);

    private:
        const Packed_names& names_;
        std::size_t index_ = 0;
        std::size_t start_ = 0;
    };

private:
    static constexpr std::uint16_t flag_bit = 0x8000;
    static constexpr std::size_t names_a_start = 64;

    std::size_t Length(std::size_t index) const { return lengths_[index] & ~flag_bit; }

    std::string_view Bytes(std::size_t start, std::size_t length) const
    {
        return std::string_view(bytes_.data() + start, length);
    }

    Flat_array<char> bytes_;
    Flat_array<std::uint16_t> lengths_;
    Flat_array<std::uint32_t> starts_;
};

}  // namespace quillot
