// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quillot {

// How one platform splits a full path's name part off and joins a folder and
// a name.
struct Path_style {
    std::string_view split_characters;  // every character that ends a directory part
    char separator;                     // the one put between directory and name
};

// POSIX: ":" is an ordinary file-name character; only "/" splits.
inline constexpr Path_style posix_path_style{"/", '/'};
// Windows: "c:\photos\a.jpg" splits at "\" and at the drive's ":", neither of
// which a file name may hold.
inline constexpr Path_style windows_path_style{"\\:", '\\'};

// The style of the system the program is built for: the found list's paths
// are the directory text, this separator and the name.
#ifdef _WIN32
inline constexpr const Path_style& native_path_style = windows_path_style;
#else
inline constexpr const Path_style& native_path_style = posix_path_style;
#endif

// The characters after the last split character (the whole path when none).
std::string_view Name_part(std::string_view path, const Path_style& style);

// Whether text holds a character that ends a directory part: a name that
// does would reach outside its folder. One search a split character, not
// one call a byte as with find_first_of: every new name is checked.
bool Has_split_character(std::string_view text, const Path_style& style);

// "." or "..": the folder itself or its parent, never one of its files.
bool Is_dot_entry(std::string_view name);

// A new name a run may give a file of the folder: not one that would move
// it out of its folder, name the folder itself, or be cut short by the
// system at a NUL byte.
bool Is_acceptable_new_name(std::string_view name);

// A folder's full path as the user reads it, from the form the system is
// told (Windows' long-path form, a separator at the end): the root keeps
// its separator.
std::string Folder_as_shown(std::string_view folder_path);

std::string Join_path(std::string_view directory, std::string_view name, const Path_style& style);

}  // namespace quillot
