// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/path_parts.h"

#include <cstdlib>
#include <string>

namespace {

// The splitting rule spelled out position by position (1-based, as it is
// usually stated), to be compared with the library's.
std::string Reference_name(const std::string& path, const quillot::Path_style& style)
{
    std::size_t last = 0;
    for (std::size_t position = 1; position <= path.size(); ++position)
        if (style.split_characters.find(path[position - 1]) != std::string_view::npos)
            last = position;
    return path.substr(last);
}

void Check(const std::string& path, const quillot::Path_style& style)
{
    if (quillot::Name_part(path, style) != Reference_name(path, style))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path(reinterpret_cast<const char*>(data), size);
    Check(path, quillot::windows_path_style);
    Check(path, quillot::posix_path_style);
    return 0;
}
