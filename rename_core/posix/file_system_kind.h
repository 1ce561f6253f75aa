// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What the file system under an open folder is, as far as renaming there
// depends on it.
namespace quillot {

// Where the open folder is now, as a full path; empty when it cannot be told.
std::string Full_path_of(int folder);

// True where the file system makes its numbers up as it goes (FAT, exFAT,
// FUSE, SMB): the same folder or file may show another identity from one
// look to the next, and another may show the same.
bool Makes_numbers_up(int folder);

// False where the file system's driver cannot be trusted to rename a file
// over an existing entry (FUSE drivers of a file system image rather than a
// block device, fusefat among them): a new name is then only looked at
// before a plain rename onto it, never reserved.
bool Renames_over_entries_safely(int folder);

// True where the driver loses files renamed to or from a long name (one
// that does not fit FAT's short form): fusefat lost 4 of 120 files in one
// run over long and short names, the contents of two sharing clusters, and
// every file given a name past ASCII; with short names both ways, none.
bool Keeps_only_short_names_safely(int folder);

}  // namespace quillot
