// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace quillot {

struct File_status {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::uint64_t links = 0;    // names the file has
    std::int64_t modified = 0;  // seconds since 1970
};

// The system calls a rename inside one open folder is made of, replaceable
// so that the fallbacks for file systems that refuse some of them, and a
// neighbour acting between two of them, can be exercised anywhere. Each
// returns 0 (or a descriptor) or -1 with errno set, as the system calls do.
struct Rename_system_calls {
    int (*rename_noreplace)(int folder, const char* old_name, const char* new_name);
    int (*link)(int folder, const char* old_name, const char* new_name);
    int (*unlink)(int folder, const char* name);
    int (*create_exclusive)(int folder, const char* name);  // an open descriptor
    int (*descriptor_status)(int descriptor, File_status& status);
    int (*status)(int folder, const char* name, File_status& status);  // of the name itself, not where a link points
    int (*rename)(int folder, const char* old_name, const char* new_name);  // replaces what new_name names
    int (*close)(int descriptor);
    int (*stamp)(int descriptor, std::int64_t seconds);  // both times of the open file set to seconds
    // The status of the plain file name names, never through a link or of a
    // pipe, asked of the file system itself: the file is opened, and no
    // lookup or attribute a driver keeps stands in for it.
    int (*fresh_status)(int folder, const char* name, File_status& status);
};

const Rename_system_calls& Real_rename_system_calls();

}  // namespace quillot
