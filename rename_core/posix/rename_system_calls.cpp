// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/rename_system_calls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quillot {

namespace {

// Only whole seconds of the modification time are kept and the nanoseconds are dropped, which is
// the precision the stamp checks compare at.
File_status Status_of(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size), static_cast<std::uint64_t>(status.st_nlink),
            static_cast<std::int64_t>(status.st_mtim.tv_sec)};
}

// Fails with EEXIST when new_name exists. Both names are resolved against the same folder
// descriptor.
int System_rename_noreplace(int folder, const char* old_name, const char* new_name)
{
    return renameat2(folder, old_name, folder, new_name, RENAME_NOREPLACE);
}

// With flags 0, a symbolic link at old_name gets the new name itself and is not followed.
int System_link(int folder, const char* old_name, const char* new_name)
{
    return linkat(folder, old_name, folder, new_name, 0);
}

int System_unlink(int folder, const char* name)
{
    return unlinkat(folder, name, 0);
}

int System_create_exclusive(int folder, const char* name)
{
    // O_EXCL with O_CREAT fails when anything, even a dangling link, already has the name, so the
    // returned descriptor is always for a file this call made.
    return openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int System_descriptor_status(int descriptor, File_status& status)
{
    struct stat result;
    if (fstat(descriptor, &result) != 0)
        return -1;
    status = Status_of(result);
    return 0;
}

int System_status(int folder, const char* name, File_status& status)
{
    struct stat result;
    // AT_SYMLINK_NOFOLLOW reports a link itself, not its target.
    if (fstatat(folder, name, &result, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    status = Status_of(result);
    return 0;
}

int System_rename(int folder, const char* old_name, const char* new_name)
{
    return renameat(folder, old_name, folder, new_name);
}

int System_stamp(int descriptor, std::int64_t seconds)
{
    // Both times: drivers that are told to leave the access time alone
    // (UTIME_OMIT) take the change time of the open file instead.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // Seconds become the whole-second part of both times, with the nanoseconds zero.
    return futimens(descriptor, times);
}

int System_fresh_status(int folder, const char* name, File_status& status)
{
    // Only a plain file is opened: opening a device can act on it.
    struct stat looked_up;
    if (fstatat(folder, name, &looked_up, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    if (!S_ISREG(looked_up.st_mode))
        return errno = EINVAL, -1;
    // O_NONBLOCK keeps the open from hanging if a pipe took the name between the lookup and the
    // open.
    const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct statx result;
    // The empty path with AT_EMPTY_PATH asks about the opened descriptor, and the file type is
    // checked again because the name may have changed files since fstatat. AT_STATX_FORCE_SYNC
    // asks the file system for current attributes.
    int answer = statx(descriptor, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &result);
    if (answer == 0 && !S_ISREG(result.stx_mode)) {
        errno = EINVAL;
        answer = -1;
    }
    // close may overwrite errno, so the statx error is saved first and put back after.
    const int error = errno;
    close(descriptor);
    errno = error;
    // On failure the status argument is left untouched.
    if (answer == 0)
        status = {makedev(result.stx_dev_major, result.stx_dev_minor), result.stx_ino, result.stx_size,
                  result.stx_nlink, result.stx_mtime.tv_sec};
    return answer;
}

}  // namespace

const Rename_system_calls& Real_rename_system_calls()
{
    // Built once, on first call. The entries follow the member order of Rename_system_calls, so
    // reordering either side mismatches the calls.
    static const Rename_system_calls calls{System_rename_noreplace,
                                           System_link,
                                           System_unlink,
                                           System_create_exclusive,
                                           System_descriptor_status,
                                           System_status,
                                           System_rename,
                                           ::close,
                                           System_stamp,
                                           System_fresh_status};
    return calls;
}

}  // namespace quillot
