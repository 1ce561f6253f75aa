#pragma once

#include <cstdint>
#include <string_view>

namespace quillot {

struct File_status {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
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
};

const Rename_system_calls& Real_rename_system_calls();

// Renames old_name to new_name inside the open folder and never replaces what
// new_name already names; raises Io_error with the mapped code on failure, the
// file keeping its old name.
void Rename_in_folder(int folder, std::string_view old_name, std::string_view new_name,
                      const Rename_system_calls& calls = Real_rename_system_calls());

}  // namespace quillot
