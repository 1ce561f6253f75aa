// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/file_system_kind.h"

#include <climits>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace quillot {

std::string Full_path_of(int folder)
{
    // The kernel knows where the open folder is now, even after a move.
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    char path[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return {};
    return std::string(path, static_cast<std::size_t>(length));
}

bool Makes_numbers_up(int folder)
{
    // Types of file systems whose inode numbers are made up (statfs(2)).
    constexpr unsigned long fuse_magic = 0x65735546;
    constexpr unsigned long msdos_magic = 0x4d44;
    constexpr unsigned long exfat_magic = 0x2011bab0;
    constexpr unsigned long smb_magic = 0x517b;
    constexpr unsigned long smb2_magic = 0xfe534d42;
    constexpr unsigned long cifs_magic = 0xff534d42;
    struct statfs status;
    if (fstatfs(folder, &status) != 0)
        return false;
    switch (static_cast<unsigned long>(status.f_type)) {
    case fuse_magic:
    case msdos_magic:
    case exfat_magic:
    case smb_magic:
    case smb2_magic:
    case cifs_magic: return true;
    default: return false;
    }
}

namespace {

// The type of the file system the folder is on, as mounted ("ext4",
// "fuseblk", "fuse.fusefat"); empty when it cannot be told.
std::string Mount_type_of(int folder)
{
    struct stat status;
    std::ifstream mounts("/proc/self/mountinfo");
    if (fstat(folder, &status) != 0 || !mounts)
        return {};
    const std::string device = std::to_string(major(status.st_dev)) + ':' + std::to_string(minor(status.st_dev));
    for (std::string line; std::getline(mounts, line);) {
        // "ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [TAGS...] - TYPE SOURCE ..."
        std::istringstream fields(line);
        std::string id, parent, numbers;
        fields >> id >> parent >> numbers;
        const std::size_t separator = line.find(" - ");
        if (numbers != device || separator == std::string::npos)
            continue;
        std::istringstream after(line.substr(separator + 3));
        std::string type;
        after >> type;
        return type;
    }
    return {};
}

}  // namespace

bool Renames_over_entries_safely(int folder)
{
    // fusefat ("fuse.fusefat") renamed a file over an empty entry of a long
    // name and then lost both; a driver of a block device ("fuseblk":
    // exFAT, NTFS) does it as the call promises.
    const std::string type = Mount_type_of(folder);
    return type == "fuseblk" || !type.starts_with("fuse");
}

bool Keeps_only_short_names_safely(int folder)
{
    return Mount_type_of(folder) == "fuse.fusefat";
}

}  // namespace quillot
