// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace quillot {

// True when Windows takes name, as bytes of the wide-text coding, for a file
// name and keeps it as given. It refuses a character of \ / : * ? " < > |
// and the control characters, and mistreats a name ending in a space or a
// dot (the end is cut off) and the device names CON, PRN, AUX, NUL, COM1 to
// COM9 and LPT1 to LPT9, with or without an extension (the name opens the
// device instead of a file).
bool Is_name_windows_keeps(std::string_view name);

// True when name holds a character Windows refuses in any name (\ / : * ?
// " < > | and the control characters), as FAT's and exFAT's drivers on
// every system refuse them.
bool Has_character_windows_refuses(std::string_view name);

// True when name fits FAT's short form as it stands: one to eight letters,
// digits or of !#$%&'()-@^_`{}~, then maybe a dot and one to three more;
// either case, as FAT keeps a short name's case in flags of its own.
bool Is_fat_short_name(std::string_view name);

}  // namespace quillot
