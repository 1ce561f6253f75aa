#include "rename_core/posix/posix_file_system.h"

#include "rename_core/posix/posix_rename.h"

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillot {

namespace {

class Posix_open_folder : public Open_folder {
public:
    explicit Posix_open_folder(DIR* directory) : directory_(directory) {}
    ~Posix_open_folder() override { closedir(directory_); }
    Posix_open_folder(const Posix_open_folder&) = delete;
    Posix_open_folder& operator=(const Posix_open_folder&) = delete;

    bool Next(Directory_entry& entry) override
    {
        const dirent* record = readdir(directory_);
        if (!record)
            return false;
        entry.name = record->d_name;
        entry.is_directory = Is_directory(*record);
        return true;
    }

    void Rename(std::string_view old_name, std::string_view new_name) override
    {
        Rename_in_folder(dirfd(directory_), old_name, new_name);
    }

    Folder_identity Identity() const override
    {
        struct stat status;
        if (fstat(dirfd(directory_), &status) != 0)
            return {};
        return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    }

    std::string Full_path() const override
    {
        // The kernel knows where the open folder is now, even after a move.
        const std::string link = "/proc/self/fd/" + std::to_string(dirfd(directory_));
        char path[PATH_MAX];
        const ssize_t length = readlink(link.c_str(), path, sizeof path);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
            return {};
        return std::string(path, static_cast<std::size_t>(length));
    }

private:
    // A link to a folder counts as a folder, as the listing must not offer to
    // rename what stands for a folder; a dangling link does not.
    bool Is_directory(const dirent& record) const
    {
        if (record.d_type == DT_DIR)
            return true;
        if (record.d_type != DT_LNK && record.d_type != DT_UNKNOWN)
            return false;
        struct stat status;
        return fstatat(dirfd(directory_), record.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }

    DIR* directory_;
};

}  // namespace

std::unique_ptr<Open_folder> Posix_file_system::Open_folder_at(const std::string& folder_path)
{
    DIR* directory = opendir(folder_path.c_str());
    if (!directory)
        return nullptr;
    return std::make_unique<Posix_open_folder>(directory);
}

}  // namespace quillot
