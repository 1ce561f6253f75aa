// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace quillot {

// A catalogue as GNU gettext's msgfmt compiles it (a .mo file), read in
// place: its original texts are sorted, so a look-up is a binary search.
class Mo_catalogue {
public:
    // Null where bytes are not a .mo file whose tables lie inside it.
    static std::optional<Mo_catalogue> Read(std::string_view bytes);

    // The translation of original, or nothing where the catalogue has none
    // (the catalogue's own header, whose original is empty, is not a text).
    std::optional<std::string_view> Find(std::string_view original) const;

    std::size_t Size() const { return count_; }
    // The entry at index, in the catalogue's order: its original, then its
    // translation.
    std::pair<std::string_view, std::string_view> Entry(std::size_t index) const;

private:
    Mo_catalogue(std::string_view bytes, bool swapped, std::uint32_t count, std::uint32_t originals,
                 std::uint32_t translations);
    std::uint32_t Word(std::size_t offset) const;
    std::string_view String_at(std::uint32_t table, std::size_t index) const;

    std::string_view bytes_;
    bool swapped_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
};

}  // namespace quillot
