// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/name_parts.h"

namespace quillot {

std::size_t Extension_dot(std::string_view name)
{
    // Only the last dot counts: "archive.tar.gz" has "gz" as its extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return std::string_view::npos;
    return dot;
}

std::string_view Stem_of(std::string_view name)
{
    return name.substr(0, Extension_dot(name));
}

std::string_view Extension_of(std::string_view name)
{
    const std::size_t dot = Extension_dot(name);
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

Part_range Range_of(std::string_view name, Name_part part)
{
    const std::size_t dot = Extension_dot(name);
    switch (part) {
    case Name_part::stem: return {0, dot == std::string_view::npos ? name.size() : dot};
    case Name_part::extension:
        // With no extension the range is empty at the name's end, so whatever goes there comes
        // after the whole name.
        return dot == std::string_view::npos ? Part_range{name.size(), name.size()} : Part_range{dot + 1, name.size()};
    // Whole falls through to the final return, which spans the entire name.
    case Name_part::whole: break;
    }
    return {0, name.size()};
}

}  // namespace quillot
