// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillot {

// The longest new name the substitution will assemble; a longer result is
// refused with the I/O error "name too long" rather than cut.
inline constexpr std::size_t name_buffer_capacity = 4096;

// The name with the first (leftmost) occurrence of search, compared byte
// for byte, replaced by replacement; nothing when the name holds no such
// occurrence. An empty search finds the start of the name. Raises Io_error
// (name too long) past name_buffer_capacity. The default rule's own path.
std::optional<std::string> Replace_in_name(std::string_view name, std::string_view search,
                                           std::string_view replacement);

// True when search is not empty and occurs in text, byte for byte.
bool Contains(std::string_view text, std::string_view search);

}  // namespace quillot
