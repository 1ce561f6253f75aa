#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include "rename_core/windows/wide_text.h"
#endif

namespace quillot::testing {

// A path the engine holds as bytes, as the standard library's file calls
// take it: the bytes themselves on POSIX, the wide text they code on Windows
// (the narrow form would go through the ANSI code page and lose names).
inline std::filesystem::path Native_path(const std::string& bytes)
{
#ifdef _WIN32
    const std::u16string wide = Wide_of_bytes(bytes);
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
    return bytes;
#endif
}

inline std::string Bytes_of_path(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::wstring& wide = path.native();
    return Bytes_of_wide(std::u16string(wide.begin(), wide.end()));
#else
    return path.native();
#endif
}

}  // namespace quillot::testing
