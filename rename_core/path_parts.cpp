#include "rename_core/path_parts.h"

namespace quillot {

namespace {

bool Is_split_character(char character, const Path_style& style)
{
    for (const char split : style.split_characters)
        if (character == split)
            return true;
    return false;
}

// 1-based position of the last split character, 0 when there is none.
// Compared byte by byte from the end: every listed path is split, and the
// library's find_last_of searches the set with a call for each byte.
std::size_t Last_split_position(std::string_view path, const Path_style& style)
{
    std::size_t position = path.size();
    while (position > 0 && !Is_split_character(path[position - 1], style))
        --position;
    return position;
}

}  // namespace

std::string_view Name_part(std::string_view path, const Path_style& style)
{
    return path.substr(Last_split_position(path, style));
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

}  // namespace quillot
