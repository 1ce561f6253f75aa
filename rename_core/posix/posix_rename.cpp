#include "rename_core/posix/posix_rename.h"

#include "rename_core/io_error.h"
#include "rename_core/posix/rename_journal.h"
#include "rename_core/windows/windows_file_names.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillot {

namespace {

File_status Status_of(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size), static_cast<std::uint64_t>(status.st_nlink)};
}

int System_rename_noreplace(int folder, const char* old_name, const char* new_name)
{
    return renameat2(folder, old_name, folder, new_name, RENAME_NOREPLACE);
}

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
    if (fstatat(folder, name, &result, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    status = Status_of(result);
    return 0;
}

int System_rename(int folder, const char* old_name, const char* new_name)
{
    return renameat(folder, old_name, folder, new_name);
}

long long System_write_at(int descriptor, const char* data, std::size_t size, long long offset)
{
    return pwrite(descriptor, data, size, offset);
}

int System_truncate(int descriptor)
{
    return ftruncate(descriptor, 0);
}

bool Is_same_file(const File_status& one, const File_status& other)
{
    return one.device == other.device && one.inode == other.inode;
}

// The file system does not know the flag or the call.
bool Is_refused_operation(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Hard links not supported (FAT and some network file systems answer EPERM).
bool Is_refused_link(int error)
{
    return error == EPERM || Is_refused_operation(error);
}

// Byte by byte equal, or an ASCII letter in another case, or two bytes of
// characters beyond ASCII that a file system's case table may pair.
bool May_differ_only_by_case(std::string_view one, std::string_view other)
{
    if (one.size() != other.size())
        return false;
    for (std::size_t index = 0; index < one.size(); ++index) {
        const auto a = static_cast<unsigned char>(one[index]);
        const auto b = static_cast<unsigned char>(other[index]);
        const bool both_beyond_ascii = a >= 0x80 && b >= 0x80;
        if (a != b && !both_beyond_ascii && std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

// The routes a rename can take, each step that could leave a file under a
// third name written ahead in the journal.
class Rename_steps {
public:
    Rename_steps(int folder, const Rename_system_calls& calls, Rename_journal& journal)
        : folder_(folder),
          calls_(calls),
          journal_(journal)
    {}

    // 0 once old_name is new_name, else the errno value of the step that
    // failed, the file keeping its old name.
    int Rename_without_replacing(const char* old_name, const char* new_name) const
    {
        if (calls_.rename_noreplace(folder_, old_name, new_name) == 0)
            return 0;
        if (!Is_refused_operation(errno))
            return errno;
        if (const int error = journal_.Write({Journal_record::Kind::link, {old_name, new_name}}); error != 0)
            return error;
        if (calls_.link(folder_, old_name, new_name) == 0)
            return Remove_old_name(old_name, new_name);
        if (!Is_refused_link(errno))
            return errno;
        return Rename_over_reservation(old_name, new_name);
    }

    bool Exists(const char* name) const
    {
        File_status status;
        return calls_.status(folder_, name, status) == 0;
    }

    // Where the file system folds case, the new name can be the file itself;
    // the steps that follow replace nothing, so a wrong guess costs nothing.
    bool May_name_same_file(const char* old_name, const char* new_name) const
    {
        // FUSE file systems number each name they are asked about on its own,
        // so the spelling is all there is to go by there.
        if (May_differ_only_by_case(old_name, new_name))
            return true;
        File_status old_status;
        File_status new_status;
        return calls_.status(folder_, old_name, old_status) == 0 && calls_.status(folder_, new_name, new_status) == 0 &&
               Is_same_file(old_status, new_status);
    }

    // Two renames that each replace nothing: to a name of our own, then to
    // the new name; should the second fail (the new name was another file
    // after all), the file gets its name back.
    int Rename_through_temporary_name(const char* old_name, const char* new_name) const
    {
        std::string temporary;
        int error = EEXIST;
        for (int attempt = 0; error == EEXIST && attempt < max_temporary_attempts; ++attempt) {
            temporary = ".quillot-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
            // Only a name that is free goes into the journal, so that what
            // is found under it after a kill is ours.
            if (Exists(temporary.c_str()))
                continue;
            error = journal_.Write({Journal_record::Kind::temporary, {old_name, temporary, new_name}});
            if (error == 0)
                error = Rename_without_replacing(old_name, temporary.c_str());
        }
        if (error != 0)
            return error;
        error = Rename_without_replacing(temporary.c_str(), new_name);
        if (error != 0)
            Rename_without_replacing(temporary.c_str(), old_name);
        return error;
    }

    // A file system may refuse a name with a code that says something else:
    // FUSE exFAT answers ENOENT for a ":", FUSE FAT EACCES for the characters
    // FAT does not take and for a name that is too long. With the file still
    // under its old name, such a code for a name of the kind these file
    // systems refuse is the name's fault. The errno value to report.
    int Error_naming_the_refused_name(int error, const char* old_name, std::string_view new_name) const
    {
        if (error == EINVAL)
            return EILSEQ;
        File_status old_status;
        if ((error != ENOENT && error != EACCES && error != EPERM) || calls_.status(folder_, old_name, old_status) != 0)
            return error;
        if (!Is_name_windows_keeps(new_name))
            return EILSEQ;
        return new_name.size() > NAME_MAX ? ENAMETOOLONG : error;
    }

private:
    static constexpr int max_temporary_attempts = 100;

    int Remove_old_name(const char* old_name, const char* new_name) const
    {
        if (calls_.unlink(folder_, old_name) == 0)
            return 0;
        const int error = errno;
        // Both names now exist; take the new one back so that the file keeps only its old name.
        calls_.unlink(folder_, new_name);
        return error;
    }

    // Where neither the flag nor hard links exist: the new name is first
    // created, empty and exclusively, so that no other program can take it,
    // then the file is renamed over that reservation. A name the file system
    // refuses fails at the reservation, before the file is touched.
    int Rename_over_reservation(const char* old_name, const char* new_name) const
    {
        File_status source;
        if (calls_.status(folder_, old_name, source) != 0)
            return errno;
        // A file already there (an empty one the user made, say) is never
        // taken for a reservation of ours, now or after a kill.
        if (Exists(new_name))
            return EEXIST;
        if (const int error = journal_.Write({Journal_record::Kind::reservation, {old_name, new_name}}); error != 0)
            return error;
        File_status reservation;
        int descriptor = -1;
        if (const int error = Reserve(new_name, reservation, descriptor); error != 0)
            return error;
        // Checked while the reservation is still open: FUSE drivers number a
        // name anew once the kernel has dropped its inode (memory pressure
        // does that at any moment), and an open file keeps it.
        const bool ours = Is_our_reservation(new_name, reservation);
        calls_.close(descriptor);
        // The one window left on such a file system: another program that
        // removes our reservation and creates a file of its own under that
        // name between this check and the rename below sees that file
        // replaced. No call such a file system offers closes it.
        if (!ours)
            return EEXIST;
        if (calls_.rename(folder_, old_name, new_name) == 0)
            return 0;
        const int error = errno;
        if (Is_our_reservation(new_name, reservation))
            calls_.unlink(folder_, new_name);
        return error;
    }

    // Creates name empty and exclusively; its descriptor is left open.
    int Reserve(const char* name, File_status& reservation, int& descriptor) const
    {
        descriptor = calls_.create_exclusive(folder_, name);
        if (descriptor < 0)
            return errno;
        if (calls_.descriptor_status(descriptor, reservation) == 0)
            return 0;
        const int error = errno;
        calls_.close(descriptor);
        // Without its identity the name could not be told from another
        // program's file later on; it is ours now, so it goes.
        calls_.unlink(folder_, name);
        return error;
    }

    bool Is_our_reservation(const char* name, const File_status& reservation) const
    {
        File_status now;
        return calls_.status(folder_, name, now) == 0 && Is_same_file(now, reservation) && now.size == 0;
    }

    int folder_;
    const Rename_system_calls& calls_;
    Rename_journal& journal_;
};

}  // namespace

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

const Rename_system_calls& Real_rename_system_calls()
{
    static const Rename_system_calls calls{
        System_rename_noreplace, System_link,   System_unlink, System_create_exclusive, System_descriptor_status,
        System_status,           System_rename, ::close,       System_write_at,         System_truncate};
    return calls;
}

Folder_renamer::Folder_renamer(int folder, const Rename_system_calls& calls)
    : folder_(folder),
      calls_(calls),
      journal_(std::make_unique<Rename_journal>(Full_path_of(folder), calls))
{}

Folder_renamer::~Folder_renamer() = default;

void Folder_renamer::Rename(std::string_view old_name, std::string_view new_name)
{
    // The system calls want names that end in a NUL byte.
    const std::string old_text(old_name);
    const std::string new_text(new_name);
    const Rename_steps steps(folder_, calls_, *journal_);
    int error = steps.Rename_without_replacing(old_text.c_str(), new_text.c_str());
    if (error == EEXIST && steps.May_name_same_file(old_text.c_str(), new_text.c_str()))
        error = steps.Rename_through_temporary_name(old_text.c_str(), new_text.c_str());
    journal_->Clear();
    if (error != 0)
        Raise_io_error(steps.Error_naming_the_refused_name(error, old_text.c_str(), new_text));
}

std::vector<Crash_repair> Folder_renamer::Put_right_killed_renames()
{
    std::vector<Crash_repair> repairs;
    const std::optional<std::string> journal_folder_path = Journal_folder();
    if (!journal_folder_path)
        return repairs;
    const int journal_folder = open(journal_folder_path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (journal_folder < 0)
        return repairs;
    for (Left_journal& journal : Left_journals(journal_folder, Full_path_of(folder_))) {
        bool all_put_right = true;
        const std::vector<Journal_record>& records = journal.Records();
        // Last step first: the step a kill cut short is undone before the
        // one that led to it.
        for (auto record = records.rbegin(); record != records.rend(); ++record)
            all_put_right = Put_right(*record, repairs) && all_put_right;
        if (all_put_right)
            journal.Remove();
    }
    close(journal_folder);
    return repairs;
}

bool Folder_renamer::Put_right(const Journal_record& record, std::vector<Crash_repair>& repairs)
{
    const std::string& first = record.names[0];
    const std::string& second = record.names[1];
    File_status first_status;
    File_status second_status;
    const bool first_exists = calls_.status(folder_, first.c_str(), first_status) == 0;
    const bool second_exists = calls_.status(folder_, second.c_str(), second_status) == 0;
    switch (record.kind) {
    case Journal_record::Kind::reservation:
        // Made, not yet filled: the file is still under its own name, and
        // the reservation is empty. Names that differ only by case may be
        // one file, which is never taken for a reservation.
        if (first_exists && second_exists && second_status.size == 0 && !Is_same_file(first_status, second_status) &&
            !May_differ_only_by_case(first, second) && calls_.unlink(folder_, second.c_str()) == 0)
            repairs.push_back({Crash_repair::Kind::reservation_removed, second, first});
        return true;
    case Journal_record::Kind::link:
        // Both names on the one file: the rename is finished. Where the
        // file system folds case or spelling, two names can be one entry,
        // whose removal would lose the file: the file must have two.
        if (first_exists && second_exists && Is_same_file(first_status, second_status) && first_status.links >= 2 &&
            !May_differ_only_by_case(first, second) && calls_.unlink(folder_, first.c_str()) == 0)
            repairs.push_back({Crash_repair::Kind::finished, first, second});
        return true;
    case Journal_record::Kind::temporary: break;
    }
    if (!second_exists)
        return true;
    // The file was on its way through a name of ours: back to its old
    // name, or on to its new one when the old is taken.
    for (const std::string& name : {first, record.names[2]}) {
        try {
            Rename(second, name);
            repairs.push_back({Crash_repair::Kind::given_back, second, name});
            return true;
        } catch (const Io_error&) {
        }
    }
    repairs.push_back({Crash_repair::Kind::left_under_temporary_name, second, first});
    return false;
}

void Rename_in_folder(int folder, std::string_view old_name, std::string_view new_name,
                      const Rename_system_calls& calls)
{
    Folder_renamer(folder, calls).Rename(old_name, new_name);
}

}  // namespace quillot
