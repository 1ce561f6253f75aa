// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/name_substitution.h"

#include "rename_core/texts/io_error.h"

namespace quillot {

namespace {

// Writes prefix + replacement + rest into name_buffer, where the prefix ends
// at last_prefix_index (-1 for a match at the start) and the rest begins
// right after last_match_index.
void Build_new_name(std::string_view name, std::string_view replacement, std::string& name_buffer,
                    std::ptrdiff_t last_prefix_index, std::ptrdiff_t last_match_index)
{
    const auto prefix_length = static_cast<std::size_t>(last_prefix_index + 1);
    const auto rest_start = static_cast<std::size_t>(last_match_index + 1);
    const std::size_t rest_length = name.size() - rest_start;
    if (prefix_length + replacement.size() + rest_length > name_buffer_capacity)
        throw Io_error(io_code::name_too_long);

    name_buffer.assign(name.substr(0, prefix_length));
    name_buffer.append(replacement);
    name_buffer.append(name.substr(rest_start));
}

// The leftmost position at which search occurs in name, compared a byte at
// a time; nothing when there is none. A position past which fewer bytes
// remain than search holds differs at the name's end, as a terminating null
// would.
std::optional<std::size_t> Match_position(std::string_view name, std::string_view search)
{
    bool searching = true;
    bool matched = false;
    std::size_t match_position = 0;
    for (std::size_t position = 0; position <= name.size() && searching; ++position) {
        matched = true;
        for (std::size_t k = 0; k < search.size() && matched; ++k)
            matched = position + k < name.size() && name[position + k] == search[k];
        if (matched) {
            match_position = position;
            searching = false;
        }
    }
    if (!matched)
        return std::nullopt;
    return match_position;
}

}  // namespace

std::optional<std::string> Replace_in_name(std::string_view name, std::string_view search, std::string_view replacement)
{
    const std::optional<std::size_t> position = Match_position(name, search);
    if (!position)
        return std::nullopt;
    std::string name_buffer;
    const auto start = static_cast<std::ptrdiff_t>(*position);
    Build_new_name(name, replacement, name_buffer, start - 1, start + static_cast<std::ptrdiff_t>(search.size()) - 1);
    return name_buffer;
}

bool Contains(std::string_view text, std::string_view search)
{
    return !search.empty() && text.find(search) != std::string_view::npos;
}

}  // namespace quillot
