// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/system/file_system.h"
#include "rename_core/system/state_folder.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// One step of a rename route that, cut short by a kill or a power loss,
// would leave a file somewhere other than its old or its new name. Each
// name a record holds is proof the step's maker can recognise later: a
// temporary name no other program chooses, a reservation stamped with a
// time of its own.
struct Journal_record {
    enum class Kind : char {
        // The reservation is about to be made, empty and stamped, for the
        // file to be renamed over it.
        reservation = 'R',
        // The file is about to get the other name as a second name, then
        // lose its own.
        link = 'L',
        // The file is about to move to the other name, a temporary one, on
        // its way to the final name.
        temporary = 'T',
        // The reservation that the file is about to be renamed over bears
        // its stamp: from here on, only its stamp proves it ours.
        stamped = 'S',
    };
    Kind kind;
    // As written, in this order: the file's name, the other name (its second
    // name, its temporary name, the reservation), then by kind the final
    // name (temporary), or the stamp and the time of the record, in seconds
    // since 1970 (reservation).
    std::vector<std::string> names;

    const std::string& File_name() const { return names[0]; }
    const std::string& Other_name() const { return names[1]; }
    const std::string& Final_name() const { return names[2]; }
    std::int64_t Stamp() const { return std::strtoll(names[2].c_str(), nullptr, 10); }
    std::int64_t Written_at() const { return std::strtoll(names[3].c_str(), nullptr, 10); }

    friend bool operator==(const Journal_record&, const Journal_record&) = default;
};

using State_folder_opener = std::function<std::unique_ptr<State_folder>()>;

// A small file in the user's state folder, written before each step of a
// route other than the plain no-replace rename, cut back once the rename it
// is about ended with its file under its old or its new name, and removed
// when the folder is closed with nothing in it. It is locked while its
// writer lives, so a journal found unlocked is one a killed run left, or
// one whose file could not be put back.
class Rename_journal {
public:
    Rename_journal(std::string folder_path, Folder_identity folder, State_folder_opener open_folder);
    ~Rename_journal();
    Rename_journal(const Rename_journal&) = delete;
    Rename_journal& operator=(const Rename_journal&) = delete;

    // 0 once the record is written ahead of its step, else the errno value
    // that keeps the step from being taken. With no state folder to be had,
    // 0: the step goes on unrecorded, and Went_without says so.
    int Write(const Journal_record& record);
    // The rename the records were about ended with its file under its old
    // or its new name.
    void Clear();
    // The records written so far name a file that could not be put back:
    // they stay for the next opening of the folder, whatever follows.
    void Keep() { kept_length_ = length_; }
    // Holds the folder's rename lock, a moment at most while another holds
    // it, until Release_folder: two runs in one folder (two windows) then
    // take their journaled steps one rename at a time, and neither renames
    // what the other made for a moment (a reservation whose name folds to
    // its old name, say). Without a state folder, or past that moment, the
    // steps go on unlocked, and the lock is not waited for again.
    void Hold_folder();
    void Release_folder() { folder_lock_.reset(); }
    // A step was taken that no journal holds: what a kill would leave of
    // it would not be put right by itself.
    bool Went_without() const { return went_without_; }

private:
    bool Open();

    std::string folder_path_;
    Folder_identity folder_;
    State_folder_opener open_folder_;
    std::unique_ptr<State_folder> state_folder_;
    std::unique_ptr<State_file> file_;
    std::unique_ptr<State_file> folder_lock_;
    bool no_state_folder_ = false;
    bool lock_given_up_ = false;  // its holder kept it past one wait
    bool went_without_ = false;
    std::uint64_t heading_length_ = 0;
    std::uint64_t kept_length_ = 0;  // the heading and the records kept
    std::uint64_t length_ = 0;
};

// A journal that a run or undo killed in a folder left, with its whole
// records in the order they were written. It stays locked, so that no
// other run takes it up too, until it goes.
class Left_journal {
public:
    Left_journal(std::unique_ptr<State_file> file, Folder_identity folder, std::vector<Journal_record> records);

    const std::vector<Journal_record>& Records() const { return records_; }
    // The identity of the folder its writer renamed in.
    Folder_identity Folder() const { return folder_; }
    // Everything it recorded is settled.
    void Remove();

private:
    std::unique_ptr<State_file> file_;
    Folder_identity folder_;
    std::vector<Journal_record> records_;
};

// How long a journal whose folder could not be told for certain is kept,
// should its stick come back.
inline constexpr std::chrono::hours journal_kept_for{24 * 30};

// The journals left for the folder at folder_path, newest first: a journal
// made later may be that of a recovery killed while it put an earlier one
// right, whose steps must be undone before the earlier one's. Only their
// headings are read before they are known to be this folder's, and no
// journal past a small size is read further; a journal another run reads at
// the moment is waited for briefly. Journals kept past journal_kept_for go.
std::vector<Left_journal> Left_journals(State_folder& state_folder, std::string_view folder_path);

// The text of a record as the journal holds it, and back; nothing back for
// a text that is not a whole record or names what is not a name of the
// folder's own.
std::string Journal_line_of(const Journal_record& record);
std::optional<Journal_record> Journal_record_of(std::string_view line);

}  // namespace quillot
