#include "rename_core/posix/posix_rename.h"

#include "rename_core/checksum.h"
#include "rename_core/io_error.h"
#include "rename_core/posix/rename_journal.h"
#include "rename_core/windows/windows_file_names.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace quillot {

namespace {

File_status Status_of(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size), static_cast<std::uint64_t>(status.st_nlink),
            static_cast<std::int64_t>(status.st_mtim.tv_sec)};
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

int System_stamp(int descriptor, std::int64_t seconds)
{
    // Both times: drivers that are told to leave the access time alone
    // (UTIME_OMIT) take the change time of the open file instead.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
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
    const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct statx result;
    int answer = statx(descriptor, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &result);
    if (answer == 0 && !S_ISREG(result.stx_mode)) {
        errno = EINVAL;
        answer = -1;
    }
    const int error = errno;
    close(descriptor);
    errno = error;
    if (answer == 0)
        status = {makedev(result.stx_dev_major, result.stx_dev_minor), result.stx_ino, result.stx_size,
                  result.stx_nlink, result.stx_mtime.tv_sec};
    return answer;
}

// Bytes no other program has: the kernel's randomness, else the clock and
// the process.
std::uint64_t New_token()
{
    std::uint64_t token = 0;
    if (getrandom(&token, sizeof token, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof token))
        return token;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(getpid()) << 40);
}

std::string Hex16(std::uint64_t value)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int index = 0; index < 16; ++index)
        hex[static_cast<std::size_t>(15 - index)] = digits[(value >> (4 * index)) & 0xf];
    return hex;
}

// The second half of a token: a check of its first half and of the name the
// rename gives, so that a temporary name of ours and the reservation beside
// it prove each other, beyond the reservation's stamp.
std::string Token_check(std::string_view first_half, std::string_view new_name)
{
    Checksum checksum;
    checksum.Add(first_half);
    checksum.Add(new_name);
    return Hex16(checksum.Value());
}

// What makes the names of one rename's own (a temporary name, a
// reservation's stamp) that no other program or rename chooses: the
// process's random token and the rename's number, then their check with the
// rename's new name. Spelled out only on the routes that need it, which
// most renames never take.
struct Rename_token {
    std::uint64_t process;
    std::uint64_t rename;
    std::string_view new_name;
    std::string Text() const
    {
        const std::string first_half = Hex16(process + rename);
        return first_half + Token_check(first_half, new_name);
    }
};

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

// The next character of text as a code point; a byte that starts no UTF-8
// sequence stands for itself.
char32_t Next_code_point(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    if (length > static_cast<int>(text.size())) {
        text.remove_prefix(1);
        return lead;
    }
    for (int index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return lead;
        }
        point = (point << 6) | (next & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return point;
}

// Whether a file system's case table may take the two characters for one:
// letters of ASCII, Latin-1 and Latin Extended-A as their cases pair them
// (so "ë" and "è" never), and any two characters beyond, which the tables
// of the file systems in use do not all agree on.
bool May_be_case_pair(char32_t one, char32_t other)
{
    if (one == other)
        return true;
    const char32_t low = std::min(one, other);
    const char32_t high = std::max(one, other);
    if (high < 0x80)
        return std::tolower(static_cast<int>(low)) == std::tolower(static_cast<int>(high));
    if (high >= 0x180)
        return true;
    if (low >= 0xC0 && high <= 0xFE && low != 0xD7 && high != 0xF7)
        return high - low == 0x20;
    return low >= 0x100 && high - low == 1;
}

// The same characters, or characters a file system that folds case may
// take for the same.
bool May_differ_only_by_case(std::string_view one, std::string_view other)
{
    while (!one.empty() && !other.empty())
        if (!May_be_case_pair(Next_code_point(one), Next_code_point(other)))
            return false;
    return one.empty() && other.empty();
}

std::string Left_under_temporary_name_text(std::string_view name, std::string_view temporary)
{
    return "« " + std::string(name) + " » est maintenant sous le nom « " + std::string(temporary) +
           " » : son ancien et son nouveau nom sont pris. Il reprendra son nom au prochain lancement dans ce "
           "répertoire.";
}

// The time a reservation is stamped with: recovery removes a file under a
// reserved name only when it is empty and bears this time, which no file of
// the user's does. An even second (FAT keeps two), one of 2^29 drawn from
// the token, from 1990 on: each can be held by FAT and exFAT exactly.
// Stamping costs a change of the entry alone, where content would cost
// exFAT a cluster to take and give back at every rename.
std::int64_t Reservation_stamp_of(std::string_view token)
{
    constexpr std::int64_t first = 631152000;  // 1990-01-01
    Checksum checksum;
    checksum.Add(token);
    return first + 2 * static_cast<std::int64_t>(checksum.Value() % (std::uint64_t{1} << 29));
}

// A file's time is a reservation's stamp, or the stamp moved by whole
// quarters of an hour, as FAT's local time read in another time zone shows it.
bool Bears_stamp(std::int64_t modified, std::int64_t stamp)
{
    constexpr std::int64_t quarter_hour = 15 * 60;
    constexpr std::int64_t widest_time_zone_gap = 26 * 3600;
    const std::int64_t shift = modified - stamp;
    return shift % quarter_hour == 0 && shift >= -widest_time_zone_gap && shift <= widest_time_zone_gap;
}

constexpr std::string_view temporary_prefix = ".quillot-";

// ".quillot-" and the 32 hexadecimal digits of a rename's token.
bool Is_long_temporary_name(std::string_view name)
{
    if (!name.starts_with(temporary_prefix) || name.size() != temporary_prefix.size() + 32)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(temporary_prefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The routes a rename can take, each step that could leave a file under a
// third name written ahead in the journal.
class Rename_steps {
public:
    // links_refused: whether the file system refused a hard link before;
    // each refusal is kept there, so that a folder of thousands of files
    // does not ask a driver thousands of times for what it never does.
    // replace_trusted: whether the file system renames over an existing
    // entry as the call promises (see Renames_over_entries_safely).
    Rename_steps(int folder, const Rename_system_calls& calls, Rename_journal& journal, Rename_token token,
                 bool& links_refused, bool replace_trusted)
        : folder_(folder),
          calls_(calls),
          journal_(journal),
          token_(token),
          links_refused_(links_refused),
          replace_trusted_(replace_trusted)
    {}

    // The temporary name, once a case-only rename went through it.
    const std::string& Temporary_name() const { return temporary_; }

    // 0 once old_name is new_name, else the errno value of the step that
    // failed, the file keeping its old name. A temporary name of ours is
    // drawn from 128 random bits: no other program makes it, so it needs
    // no reservation.
    int Rename_without_replacing(const char* old_name, const char* new_name, bool name_of_ours = false) const
    {
        // Asked every time, even where it was refused before: the kernel
        // looks a rename's target up afresh on FUSE, and so drops the alias
        // a case-only look left in its cache, which the status calls below
        // would otherwise believe (measured: a case-only run on FUSE exFAT
        // failed from its second file when the call was skipped).
        if (calls_.rename_noreplace(folder_, old_name, new_name) == 0)
            return 0;
        if (!Is_refused_operation(errno))
            return errno;
        journal_.Hold_folder();
        if (name_of_ours)
            return Rename_onto_free_name(old_name, new_name);
        if (!links_refused_) {
            if (const int error = journal_.Write({Journal_record::Kind::link, {old_name, new_name}}); error != 0)
                return error;
            if (calls_.link(folder_, old_name, new_name) == 0)
                return Remove_old_name(old_name, new_name);
            if (!Is_refused_link(errno))
                return errno;
            links_refused_ = true;
        }
        if (!replace_trusted_)
            return Rename_onto_free_name(old_name, new_name);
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
    // after all), the file gets its name back. When that fails too, the
    // file stays under the name of ours, the journal keeping its record
    // until it is put back, and Left_under_temporary_name says so.
    int Rename_through_temporary_name(const char* old_name, const char* new_name)
    {
        const std::string temporary =
            replace_trusted_ ? std::string(temporary_prefix) + token_.Text() : Short_temporary_name();
        // Only a name that is free goes into the journal, so that what is
        // found under it after a kill is ours.
        if (Exists(temporary.c_str()))
            return EEXIST;
        int error = journal_.Write({Journal_record::Kind::temporary, {old_name, temporary, new_name}});
        if (error == 0)
            error = Rename_without_replacing(old_name, temporary.c_str(), true);
        if (error != 0)
            return error;
        error = Rename_without_replacing(temporary.c_str(), new_name);
        if (error != 0 && Rename_without_replacing(temporary.c_str(), old_name) != 0)
            temporary_ = temporary;
        // Checked where it is said to be: a name the user is told must hold
        // the file.
        if (!temporary_.empty() && !Exists(temporary_.c_str()))
            temporary_.clear();
        return error;
    }

    bool Left_under_temporary_name() const { return !temporary_.empty(); }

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
    // fusefat loses a file renamed to a long name and then renamed again
    // (2 of 30 case-only renames through ".quillot-" names); through a
    // name that fits FAT's short form it lost none. Eight characters drawn
    // from the token, which the journal records as for a long one.
    std::string Short_temporary_name() const
    {
        static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        Checksum checksum;
        checksum.Add(token_.Text());
        std::uint64_t value = checksum.Value();
        std::string name;
        for (int index = 0; index < 8; ++index, value /= 36)
            name += digits[value % 36];
        return name + ".QLT";
    }

    // A plain rename onto a name found free: atomic, so no journal, but a
    // file another program makes under that name between the look and the
    // rename is replaced. Taken where renaming over a reservation cannot be
    // trusted, and for our own temporary names.
    int Rename_onto_free_name(const char* old_name, const char* new_name) const
    {
        // fusefat also lost a file renamed to a name FAT refuses: such a
        // name is refused before the file is touched. The drivers that take
        // this way keep no hard links, FAT's and exFAT's among them.
        if (!Is_name_windows_keeps(new_name))
            return EILSEQ;
        if (std::strlen(new_name) > NAME_MAX)
            return ENAMETOOLONG;
        if (Exists(new_name))
            return EEXIST;
        return calls_.rename(folder_, old_name, new_name) == 0 ? 0 : errno;
    }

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
    // created exclusively, stamped with a time of this rename's own so that
    // it can be told from any file of the user's, now or after a kill, then the
    // file is renamed over that reservation. A name the file system refuses
    // fails at the reservation, before the file is touched.
    int Rename_over_reservation(const char* old_name, const char* new_name) const
    {
        File_status source;
        if (calls_.status(folder_, old_name, source) != 0)
            return errno;
        // A file already there (an empty one the user made, say) is never
        // taken for a reservation of ours.
        if (Exists(new_name))
            return EEXIST;
        const std::int64_t stamp = Reservation_stamp_of(token_.Text());
        const std::string now = std::to_string(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        if (const int error =
                journal_.Write({Journal_record::Kind::reservation, {old_name, new_name, std::to_string(stamp), now}});
            error != 0)
            return error;
        File_status reservation;
        int descriptor = -1;
        if (const int error = Reserve(new_name, stamp, reservation, descriptor); error != 0)
            return error;
        // Once the file is renamed over it, an empty file of the user's may
        // stand under the new name: recovery must not take it for a
        // reservation killed before its stamp.
        if (const int error = journal_.Write({Journal_record::Kind::stamped, {old_name, new_name}}); error != 0) {
            calls_.close(descriptor);
            calls_.unlink(folder_, new_name);
            return error;
        }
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

    // Creates name exclusively, stamped; its descriptor is left open. Found
    // written into before it was stamped, it is another program's doing:
    // EEXIST, and it is left as that program made it.
    int Reserve(const char* name, std::int64_t stamp, File_status& reservation, int& descriptor) const
    {
        descriptor = calls_.create_exclusive(folder_, name);
        if (descriptor < 0)
            return errno;
        int error = EIO;
        if (calls_.descriptor_status(descriptor, reservation) != 0)
            error = errno;
        else if (reservation.size != 0)
            return calls_.close(descriptor), EEXIST;
        else if (calls_.stamp(descriptor, stamp) == 0)
            return reservation.modified = stamp, 0;
        else if (errno != 0)
            error = errno;
        calls_.close(descriptor);
        // Without its stamp or its identity the name could not be told
        // from another program's file later on; it is ours now, so it goes.
        calls_.unlink(folder_, name);
        return error;
    }

    bool Is_our_reservation(const char* name, const File_status& reservation) const
    {
        File_status now;
        return calls_.status(folder_, name, now) == 0 && Is_same_file(now, reservation) && now.size == 0 &&
               now.modified == reservation.modified;
    }

    int folder_;
    const Rename_system_calls& calls_;
    Rename_journal& journal_;
    Rename_token token_;
    bool& links_refused_;
    bool replace_trusted_;
    std::string temporary_;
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

const Rename_system_calls& Real_rename_system_calls()
{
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

Folder_renamer::Folder_renamer(int folder, const Rename_system_calls& calls, State_folder_opener open_state_folder)
    : folder_(folder),
      calls_(calls),
      open_state_folder_(std::move(open_state_folder)),
      journal_(Full_path_of(folder), Identity(), open_state_folder_),
      token_(New_token()),
      replace_trusted_(Renames_over_entries_safely(folder))
{}

Folder_renamer::~Folder_renamer() = default;

Folder_identity Folder_renamer::Identity() const
{
    struct stat status;
    if (fstat(folder_, &status) != 0)
        return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

void Folder_renamer::Rename(std::string_view old_name, std::string_view new_name)
{
    // Held by the routes that take more than one step, for this rename only.
    struct Folder_release {
        Rename_journal& journal;
        ~Folder_release() { journal.Release_folder(); }
    } release{journal_};
    old_text_.assign(old_name);
    new_text_.assign(new_name);
    const char* const old_text = old_text_.c_str();
    const char* const new_text = new_text_.c_str();
    Rename_steps steps(folder_, calls_, journal_, {token_, ++tokens_used_, new_text_}, links_refused_,
                       replace_trusted_);
    int error = steps.Rename_without_replacing(old_text, new_text);
    if (error == EEXIST && steps.May_name_same_file(old_text, new_text))
        error = steps.Rename_through_temporary_name(old_text, new_text);
    if (steps.Left_under_temporary_name()) {
        journal_.Keep();
        throw Io_error(io_code::already_exists, Left_under_temporary_name_text(old_name, steps.Temporary_name()));
    }
    journal_.Clear();
    if (error != 0)
        Raise_io_error(steps.Error_naming_the_refused_name(error, old_text, new_name));
}

std::vector<Crash_repair> Folder_renamer::Put_right_killed_renames()
{
    std::vector<Crash_repair> repairs;
    std::set<std::string> journaled;
    if (const std::unique_ptr<State_folder> state_folder = open_state_folder_())
        Put_right_journaled(*state_folder, journaled, repairs);
    // The routes that leave such names are taken where the numbers are made up.
    if (Makes_numbers_up(folder_))
        Put_right_unjournaled(journaled, repairs);
    return repairs;
}

void Folder_renamer::Put_right_journaled(State_folder& state_folder, std::set<std::string>& journaled,
                                         std::vector<Crash_repair>& repairs)
{
    const Folder_identity identity = Identity();
    for (Left_journal& journal : Left_journals(state_folder, Full_path_of(folder_))) {
        bool acted = false;
        bool left = false;
        const bool same_folder = journal.Folder() == identity;
        const std::vector<Journal_record>& records = journal.Records();
        // Last step first: the step a kill cut short is undone before the
        // one that led to it.
        std::set<std::string> stamped;
        for (const Journal_record& record : records) {
            if (record.kind == Journal_record::Kind::stamped)
                stamped.insert(record.names[1]);
            if (record.kind == Journal_record::Kind::temporary)
                journaled.insert(record.names[1]);
        }
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            const Outcome outcome = Put_right(*record, same_folder, stamped.contains(record->names[1]), repairs);
            acted = acted || outcome == Outcome::acted;
            left = left || outcome == Outcome::left;
        }
        // Another stick at the same path finds none of these names of ours:
        // its journal waits for its own folder to come back. Where the file
        // system makes its numbers up, the same number proves nothing
        // (fusefat numbers a folder anew once the kernel forgets it, sooner
        // on a busy machine): only what was put right does.
        if (!left && (acted || (same_folder && !Makes_numbers_up(folder_))))
            journal.Remove();
    }
}

// A run killed where no journal could be kept (no state folder, a full disk,
// one removed under it) may leave, midway through a case-only rename, the
// file under a temporary name of ours and, under its new name, the empty
// reservation stamped from the same token: the leftovers prove themselves
// (the reservation empty, bearing the token's stamp, and its name the one
// the token's check was made with), and the file takes that name. Only one
// such reservation, alone, will do; a temporary name with none beside it
// stays, as the box said it would. Where renaming over an entry cannot be
// trusted to the driver, no rename of ours leaves such a name: none found
// there is ours.
void Folder_renamer::Put_right_unjournaled(const std::set<std::string>& journaled, std::vector<Crash_repair>& repairs)
{
    if (!replace_trusted_)
        return;
    std::vector<std::string> temporaries;
    std::vector<std::string> others;
    const int listing = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* directory = listing < 0 ? nullptr : fdopendir(listing);
    if (!directory) {
        if (listing >= 0)
            close(listing);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (Is_long_temporary_name(name) && !journaled.contains(std::string(name)))
            temporaries.emplace_back(name);
        else if (name != "." && name != "..")
            others.emplace_back(name);
    }
    closedir(directory);
    for (const std::string& temporary : temporaries) {
        const std::string_view token = std::string_view(temporary).substr(temporary_prefix.size());
        const std::int64_t stamp = Reservation_stamp_of(token);
        std::vector<std::string> reservations;
        for (const std::string& other : others) {
            File_status status;
            if (Token_check(token.substr(0, 16), other) == token.substr(16) &&
                calls_.fresh_status(folder_, other.c_str(), status) == 0 && status.size == 0 &&
                Bears_stamp(status.modified, stamp))
                reservations.push_back(other);
        }
        if (reservations.size() == 1 && calls_.rename(folder_, temporary.c_str(), reservations[0].c_str()) == 0)
            repairs.push_back({Crash_repair::Kind::given_back, temporary, reservations[0]});
    }
}

Folder_renamer::Outcome Folder_renamer::Put_right(const Journal_record& record, bool same_folder, bool stamped,
                                                  std::vector<Crash_repair>& repairs)
{
    const std::string& first = record.names[0];
    const std::string& second = record.names[1];
    switch (record.kind) {
    case Journal_record::Kind::stamped: return Outcome::nothing_to_do;
    case Journal_record::Kind::reservation: {
        if (!Is_our_reservation_left(record, same_folder, stamped))
            return Outcome::nothing_to_do;
        if (calls_.unlink(folder_, second.c_str()) != 0)
            return Outcome::left;
        repairs.push_back({Crash_repair::Kind::reservation_removed, second, first});
        return Outcome::acted;
    }
    case Journal_record::Kind::link: {
        // Both names on the one file: the rename is finished. Where the
        // file system folds case or spelling, two names can be one entry,
        // whose removal would lose the file: the file must have two.
        File_status first_status;
        File_status second_status;
        if (calls_.status(folder_, first.c_str(), first_status) != 0 ||
            calls_.status(folder_, second.c_str(), second_status) != 0 || !Is_same_file(first_status, second_status) ||
            first_status.links < 2)
            return Outcome::nothing_to_do;
        if (calls_.unlink(folder_, first.c_str()) != 0)
            return Outcome::left;
        repairs.push_back({Crash_repair::Kind::finished, first, second});
        return Outcome::acted;
    }
    case Journal_record::Kind::temporary: break;
    }
    // The file was on its way through a name of ours: back to its old
    // name, or on to its new one when the old is taken.
    for (const std::string& name : {first, record.names[2]}) {
        try {
            Rename(second, name);
            repairs.push_back({Crash_repair::Kind::given_back, second, name});
            return Outcome::acted;
        } catch (const Io_error& error) {
            // Not there after all (a driver's lookup was stale): nothing of
            // ours to put back.
            if (error.code() == io_code::file_not_found && !Exists_in_folder(second))
                return Outcome::nothing_to_do;
        }
    }
    repairs.push_back({Crash_repair::Kind::left_under_temporary_name, second, first});
    return Outcome::left;
}

// A reservation is ours while it is empty and bears its stamp, as the file
// system itself answers, which no stale lookup of a driver's stands in for;
// the stamp may come back moved by whole quarters of an hour, FAT keeping
// local time and the stick being read where the clocks differ. Killed
// between its making and its stamp, it bears the time it was made: ours
// then only if its old name still opens (so the file was not renamed over
// it), the two names are not one entry spelled in two cases, it was made
// within moments of its record, and the folder is the one the journal was
// written for, as far as its file system can tell.
bool Folder_renamer::Is_our_reservation_left(const Journal_record& record, bool same_folder, bool stamped) const
{
    const std::string& old_name = record.names[0];
    const std::string& reserved = record.names[1];
    File_status status;
    if (calls_.fresh_status(folder_, reserved.c_str(), status) != 0 || status.size != 0)
        return false;
    if (Bears_stamp(status.modified, std::strtoll(record.names[2].c_str(), nullptr, 10)))
        return true;
    // Killed between its making and its stamp: made just after its record
    // was written, so not before that second (FAT keeps an even second,
    // which may be the one before) and within two after it.
    File_status old_status;
    const std::int64_t recorded = std::strtoll(record.names[3].c_str(), nullptr, 10);
    return !stamped && (same_folder || Makes_numbers_up(folder_)) &&
           calls_.fresh_status(folder_, old_name.c_str(), old_status) == 0 &&
           !May_differ_only_by_case(old_name, reserved) && status.modified >= recorded - 1 &&
           status.modified <= recorded + 2;
}

bool Folder_renamer::Exists_in_folder(const std::string& name) const
{
    File_status status;
    return calls_.status(folder_, name.c_str(), status) == 0;
}

void Rename_in_folder(int folder, std::string_view old_name, std::string_view new_name,
                      const Rename_system_calls& calls)
{
    Folder_renamer(folder, calls).Rename(old_name, new_name);
}

}  // namespace quillot
