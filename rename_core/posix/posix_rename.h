// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/posix/file_system_kind.h"
#include "rename_core/posix/rename_journal.h"
#include "rename_core/posix/rename_system_calls.h"
#include "rename_core/system/file_system.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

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
