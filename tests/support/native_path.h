// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include "rename_core/names/wide_text.h"
#endif

namespace quillot::testing {

// A path the engine holds as bytes, as the standard library's file calls
// take it: the bytes themselves on POSIX, the wide text they code on Windows
// (the narrow form would go through the ANSI code page and lose names).
inline std::filesystem::path Native_path(const std::string& bytes)
{
#ifdef _WIN32
    return std::filesystem::path(Wide_string_of(bytes));
#else
    return bytes;
#endif
}

inline std::string Bytes_of_path(const std::filesystem::path& path)
{
#ifdef _WIN32
    return Bytes_of_wide(std::wstring_view(path.native()));
#else
    return path.native();
#endif
}

}  // namespace quillot::testing
