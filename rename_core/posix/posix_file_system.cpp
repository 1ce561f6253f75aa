// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/posix_file_system.h"

#include "rename_core/names/windows_file_names.h"
#include "rename_core/posix/posix_rename.h"
#include "rename_core/system/file_identity.h"
#include "rename_core/system/start_folder.h"
#include "rename_core/texts/io_error.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillot {

namespace {

class Posix_open_folder : public Open_folder {
public:
    // Unless only read, what a run killed here left is put right first.
    Posix_open_folder(DIR* directory, bool put_right)
        : directory_(directory),
          renamer_(dirfd(directory)),
          repairs_(put_right ? renamer_.Put_right_killed_renames() : std::vector<Crash_repair>{}),
          numbers_made_up_(Makes_numbers_up(dirfd(directory))),
          generations_told_(!numbers_made_up_ && !Tells_birth_time() && Generation_of(dirfd(directory))),
          loses_long_names_(Keeps_only_short_names_safely(dirfd(directory)))
    {}
    Posix_open_folder(const Posix_open_folder&) = delete;
    Posix_open_folder& operator=(const Posix_open_folder&) = delete;

    bool Next(Directory_entry& entry) override
    {
        const dirent* record = readdir(directory_.get());
        if (!record)
            return false;
        entry.name = record->d_name;
        entry.is_directory = Is_directory(*record);
        entry.number = record->d_ino;
        return true;
    }

    void Rename(std::string_view old_name, std::string_view new_name) override
    {
        if (loses_long_names_ && (!Is_fat_short_name(old_name) || !Is_fat_short_name(new_name)))
            throw Io_error(io_code::long_name_on_unsafe_driver);
        renamer_.Rename(old_name, new_name);
    }

    bool Loses_long_names() const override { return loses_long_names_; }

    std::vector<Crash_repair> Crash_repairs() const override { return repairs_; }
    bool Renamed_without_journal() const override { return renamer_.Went_without_journal(); }

    Folder_identity Identity() const override
    {
        struct stat status;
        if (fstat(dirfd(directory_.get()), &status) != 0)
            return {};
        return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    }

    bool Has_stable_identity() const override { return !numbers_made_up_; }

    std::optional<File_identity> Identity_of(std::string_view name) const override
    {
        return Identity_at(std::string(name).c_str());
    }

    // A listing of a hundred thousand files asks nothing more of the
    // system where its numbers are kept: readdir gave the number.
    std::optional<File_identity> Identity_of_listed(const Directory_entry& entry) const override
    {
        if (numbers_made_up_ || generations_told_ || entry.number == 0)
            return Identity_of(entry.name);
        return File_identity{entry.number, 0, 0};
    }

    // Where no birth time is told, ext2, ext3 and ext4 of small inodes give
    // each inode a new generation number when they give it out again: that
    // tells a folder made again at the path from the one recorded.
    std::uint64_t Birth_time() const override
    {
        const std::optional<struct statx> status = Status_at(".");
        if (status && (status->stx_mask & STATX_BTIME))
            return Nanoseconds_of(status->stx_btime);
        if (generations_told_)
            return Generation_of(dirfd(directory_.get())).value_or(0);
        return 0;
    }

    bool Holds(std::string_view name) const override
    {
        struct stat status;
        return fstatat(dirfd(directory_.get()), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    }

    std::optional<std::int64_t> Modified_time(std::string_view name) const override
    {
        struct stat status;
        if (fstatat(dirfd(directory_.get()), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return static_cast<std::int64_t>(status.st_mtim.tv_sec);
    }

    std::optional<std::uint64_t> File_size(std::string_view name) const override
    {
        struct stat status;
        if (fstatat(dirfd(directory_.get()), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return static_cast<std::uint64_t>(status.st_size);
    }

    std::string Full_path() const override { return Full_path_of(dirfd(directory_.get())); }

private:
    std::optional<struct statx> Status_at(const char* name) const
    {
        struct statx status;
        if (statx(dirfd(directory_.get()), name, AT_SYMLINK_NOFOLLOW,
                  STATX_TYPE | STATX_INO | STATX_BTIME | STATX_MTIME | STATX_SIZE, &status) != 0)
            return std::nullopt;
        return status;
    }

    static std::uint64_t Nanoseconds_of(const struct statx_timestamp& time)
    {
        return static_cast<std::uint64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    }

    // ext4, XFS, Btrfs and tmpfs tell a birth time; FUSE drivers, NFS,
    // ext2, ext3 and ext4 of small inodes do not. A number made up by the
    // driver proves nothing: there a file is told by its modification time
    // and size, which a rename keeps; the time to FAT's two seconds, as the
    // disk keeps it (the kernel's cache holds it finer until it forgets the
    // file, and each driver rounds it its own way: Is_print_of takes a step
    // either way). Where the ext family tells no birth time, a regular
    // file's number is proved by its generation, which a rename keeps and
    // a number given out again does not (a file it cannot open for reading
    // goes by its number alone).
    std::optional<File_identity> Identity_at(const char* name) const
    {
        const std::optional<struct statx> status = Status_at(name);
        if (!status)
            return std::nullopt;
        File_identity identity;
        // fusefat writes the time of a rename as the file's own: there the
        // size alone is left to go by.
        if (numbers_made_up_)
            identity.proof = Proof_of(loses_long_names_ ? 0 : status->stx_mtime.tv_sec, status->stx_size);
        else
            identity.number = status->stx_ino;
        if (status->stx_mask & STATX_BTIME)
            identity.born = static_cast<std::int64_t>(Nanoseconds_of(status->stx_btime));
        if (generations_told_ && S_ISREG(status->stx_mode))
            identity.proof = Generation_of_file(name).value_or(0);
        return identity;
    }

    bool Tells_birth_time() const
    {
        const std::optional<struct statx> status = Status_at(".");
        return status && (status->stx_mask & STATX_BTIME);
    }

    static std::optional<std::uint32_t> Generation_of(int descriptor)
    {
        int generation = 0;
        if (ioctl(descriptor, FS_IOC_GETVERSION, &generation) != 0)
            return std::nullopt;
        return static_cast<std::uint32_t>(generation);
    }

    // Opened without following a link, without waiting, and never as the
    // terminal a device would become.
    std::optional<std::uint32_t> Generation_of_file(const char* name) const
    {
        const int file =
            openat(dirfd(directory_.get()), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0)
            return std::nullopt;
        const std::optional<std::uint32_t> generation = Generation_of(file);
        close(file);
        return generation;
    }

    // A link to a folder counts as a folder, as the listing must not offer to
    // rename what stands for a folder; a dangling link does not.
    bool Is_directory(const dirent& record) const
    {
        if (record.d_type == DT_DIR)
            return true;
        if (record.d_type != DT_LNK && record.d_type != DT_UNKNOWN)
            return false;
        struct stat status;
        return fstatat(dirfd(directory_.get()), record.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }

    struct Directory_closer {
        void operator()(DIR* directory) const { closedir(directory); }
    };
    // Closed last: the renamer removes its journal through it.
    std::unique_ptr<DIR, Directory_closer> directory_;
    Folder_renamer renamer_;
    std::vector<Crash_repair> repairs_;
    bool numbers_made_up_;
    bool generations_told_;
    bool loses_long_names_;
};

}  // namespace

std::unique_ptr<Open_folder> Posix_file_system::Open_folder_at(const std::string& folder_path)
{
    DIR* directory = opendir(folder_path.c_str());
    if (!directory)
        return nullptr;
    return std::make_unique<Posix_open_folder>(directory, true);
}

std::unique_ptr<Open_folder> Posix_file_system::Open_folder_to_read(const std::string& folder_path)
{
    DIR* directory = opendir(folder_path.c_str());
    if (!directory)
        return nullptr;
    return std::make_unique<Posix_open_folder>(directory, false);
}

std::optional<std::string> Start_folder_of(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::nullopt;
    std::string full(resolved);
    std::free(resolved);
    struct stat status;
    if (stat(full.c_str(), &status) != 0)
        return std::nullopt;
    if (!S_ISDIR(status.st_mode))
        full.erase(std::max<std::size_t>(full.rfind('/'), 1));
    return full;
}

std::optional<int> Posix_file_system::Refusal_of_new_name(std::string_view new_name) const
{
    if (new_name.size() > NAME_MAX)
        return io_code::name_too_long;
    return std::nullopt;
}

}  // namespace quillot
