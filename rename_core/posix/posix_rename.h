#pragma once

#include "rename_core/file_system.h"
#include "rename_core/posix/rename_journal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

// Renames inside one open folder, never replacing what a new name already
// names. Where the file system lacks the no-replace rename, the steps of the
// route taken instead are written ahead in a journal in the user's state
// folder, so that a kill at any moment leaves nothing the next opening of
// the folder cannot put right.
class Folder_renamer {
public:
    explicit Folder_renamer(int folder, const Rename_system_calls& calls = Real_rename_system_calls(),
                            State_folder_opener open_state_folder = Open_user_state_folder);
    ~Folder_renamer();
    Folder_renamer(const Folder_renamer&) = delete;
    Folder_renamer& operator=(const Folder_renamer&) = delete;

    // Raises Io_error with the mapped code on failure, the file keeping its
    // old name.
    void Rename(std::string_view old_name, std::string_view new_name);

    // Reads the journals that runs or undos killed in this folder left, the
    // newest first and each one's records last first, so that the latest
    // step is always undone first, and puts each file they name back under its old or new
    // name, removing the reservations they made; what was done, for the
    // user to be told. A journal is spent once nothing it names is left to
    // put right and it is known to be this folder's; else it is kept.
    std::vector<Crash_repair> Put_right_killed_renames();

    // Some file was renamed on a route no journal could record.
    bool Went_without_journal() const { return journal_.Went_without(); }

private:
    enum class Outcome { acted, nothing_to_do, left };
    // journaled: the temporary names the journals speak of.
    void Put_right_journaled(State_folder& state_folder, std::set<std::string>& journaled,
                             std::vector<Crash_repair>& repairs);
    void Put_right_unjournaled(const std::set<std::string>& journaled, std::vector<Crash_repair>& repairs);
    // same_folder: the journal's folder is this one by its identity.
    // stamped: the journal says the reservation record names was stamped.
    Outcome Put_right(const Journal_record& record, bool same_folder, bool stamped, std::vector<Crash_repair>& repairs);
    Folder_identity Identity() const;
    bool Exists_in_folder(const std::string& name) const;
    bool Is_our_reservation_left(const Journal_record& record, bool same_folder, bool stamped) const;

    int folder_;
    const Rename_system_calls& calls_;
    State_folder_opener open_state_folder_;
    Rename_journal journal_;
    // Makes the names of our own that no other program chooses.
    std::uint64_t token_;
    std::uint64_t tokens_used_ = 0;
    // The file system refused a hard link once: it is not asked again.
    bool links_refused_ = false;
    bool replace_trusted_;
    // The names as the system calls want them, ending in a NUL byte; kept
    // from one rename to the next so that a run of a million does not
    // allocate them a million times.
    std::string old_text_;
    std::string new_text_;
};

// One rename with a journal of its own, for a caller with a single rename to make.
void Rename_in_folder(int folder, std::string_view old_name, std::string_view new_name,
                      const Rename_system_calls& calls = Real_rename_system_calls());

}  // namespace quillot
