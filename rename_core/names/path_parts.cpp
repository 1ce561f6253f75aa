// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/path_parts.h"

#include <algorithm>

namespace quillot {

namespace {

// 1-based position of the last split character, 0 when there is none.
// Each split character is looked for on its own, from the end: the
// library's find_last_of makes a call for every byte, and every listed
// path is split.
std::size_t Last_split_position(std::string_view path, const Path_style& style)
{
    std::size_t position = 0;
    for (const char split : style.split_characters) {
        const std::size_t found = path.rfind(split);
        if (found != std::string_view::npos)
            position = std::max(position, found + 1);
    }
    return position;
}

}  // namespace

std::string_view Name_part(std::string_view path, const Path_style& style)
{
    return path.substr(Last_split_position(path, style));
}

bool Has_split_character(std::string_view text, const Path_style& style)
{
    for (const char split : style.split_characters)
        if (text.find(split) != std::string_view::npos)
            return true;
    return false;
}

std::string Join_path(std::string_view directory, std::string_view name, const Path_style& style)
{
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path.append(directory);
    path.push_back(style.separator);
    path.append(name);
    return path;
}

std::string Folder_as_shown(std::string_view folder_path)
{
    std::string_view path = folder_path;
    if (path.size() > 1 && path.ends_with(native_path_style.separator))
        path.remove_suffix(1);
    if (path.starts_with("\\\\?\\UNC\\"))
        return "\\\\" + std::string(path.substr(8));
    if (path.starts_with("\\\\?\\"))
        path.remove_prefix(4);
    if (path.empty() || path.back() == ':')
        return std::string(path) + native_path_style.separator;
    return std::string(path);
}

bool Is_dot_entry(std::string_view name)
{
    return name == "." || name == "..";
}

bool Is_acceptable_new_name(std::string_view name)
{
    return !name.empty() && !Is_dot_entry(name) && !Has_split_character(name, native_path_style) &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace quillot
