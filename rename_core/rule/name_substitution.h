#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillot {

// The longest new name the substitution will assemble; a longer result is
// refused with the I/O error "name too long" rather than cut.
inline constexpr std::size_t name_buffer_capacity = 4096;

// The name with its search text, found at position, replaced: for a caller
// that has looked for it already, as the rule does once for every row.
// Raises Io_error (name too long) past name_buffer_capacity.
std::string Replace_match(std::string_view name, std::size_t position, std::size_t search_size,
                          std::string_view replacement);

// True when search is not empty and occurs in text, byte for byte.
bool Contains(std::string_view text, std::string_view search);

}  // namespace quillot
