/*
 * Lists a folder through readdir and renames inside it without replacing anything. Start_search
 * opens the folder at the given path and returns a search that owns the DIR handle and closes it
 * when destroyed. Next then hands out entries one at a time, asking the file system again only for
 * entries whose type readdir leaves unclear. Rename passes both paths on to
 * Rename_without_replacing.
 */
#include "rename_core/posix_file_system.h"

#include "rename_core/posix_rename.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace quillot {

namespace {

class Posix_directory_search : public Directory_search {
public:
    explicit Posix_directory_search(DIR* directory) : directory_(directory) {}
    ~Posix_directory_search() override { closedir(directory_); }
    Posix_directory_search(const Posix_directory_search&) = delete;
    Posix_directory_search& operator=(const Posix_directory_search&) = delete;

    // Returns false both at the end of the listing and when readdir fails, without telling the two
    // apart. The "." and ".." entries come through as readdir gives them.
    bool Next(Directory_entry& entry) override
    {
        const dirent* record = readdir(directory_);
        if (!record)
            return false;
        entry.name = record->d_name;
        entry.is_directory = Is_directory(*record);
        return true;
    }

private:
    // A link to a folder counts as a folder, as the listing must not offer to
    // rename what stands for a folder; a dangling link does not.
    bool Is_directory(const dirent& record) const
    {
        if (record.d_type == DT_DIR)
            return true;
        // Only a link, or an entry whose type the file system does not report, is looked up
        // further. Any other known type is settled by d_type alone.
        if (record.d_type != DT_LNK && record.d_type != DT_UNKNOWN)
            return false;
        struct stat status;
        // Flags 0 follow the link, so a dangling link makes fstatat fail and counts as no folder.
        // dirfd resolves the name against the folder being read, not the working directory.
        return fstatat(dirfd(directory_), record.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }

    DIR* directory_;
};

}  // namespace

std::unique_ptr<Directory_search> Posix_file_system::Start_search(const std::string& pattern)
{
    // The pattern is used as a folder path. The result is null when the folder cannot be opened.
    DIR* directory = opendir(pattern.c_str());
    if (!directory)
        return nullptr;
    return std::make_unique<Posix_directory_search>(directory);
}

// Failures reach the caller as the Io_error that Rename_without_replacing throws.
void Posix_file_system::Rename(const std::string& old_path, const std::string& new_path)
{
    Rename_without_replacing(old_path.c_str(), new_path.c_str());
}

}  // namespace quillot
