#pragma once

#include "rename_core/posix/posix_rename.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// One step of a rename route that, cut short by a kill or a power loss,
// would leave a file somewhere other than its old or its new name.
struct Journal_record {
    enum class Kind : char {
        reservation = 'R',  // names[1] is about to be created empty, for names[0] to be renamed over it
        link = 'L',         // names[0] is about to get names[1] as a second name, then lose its own
        temporary = 'T',    // names[0] is about to move to names[1] on its way to names[2]
    };
    Kind kind;
    std::vector<std::string> names;
    friend bool operator==(const Journal_record&, const Journal_record&) = default;
};

// The folder the journals are kept in: $XDG_STATE_HOME/quillot, else
// ~/.local/state/quillot, made when missing. Not beside the files: FUSE FAT
// was seen to give a journal's bytes to another file of the folder, and a
// stick should hold nothing but the user's files. Nothing when there is no
// such folder to be had.
std::optional<std::string> Journal_folder();

// A small file in the journal folder, written before each step of a route
// other than the plain no-replace rename in one folder, emptied once the
// rename it is about is over, and removed when the folder is closed. It is
// locked while its writer lives, so a journal found unlocked is one a killed
// run left, and says for certain which names in its folder are ours.
class Rename_journal {
public:
    // folder_path: the full path of the folder the renames are made in.
    Rename_journal(std::string folder_path, const Rename_system_calls& calls);
    ~Rename_journal();
    Rename_journal(const Rename_journal&) = delete;
    Rename_journal& operator=(const Rename_journal&) = delete;

    // 0 once the record is written ahead of its step, else the errno value
    // that keeps the step from being taken.
    int Write(const Journal_record& record);
    // The rename the records were about is over, whichever way it ended.
    void Clear();

private:
    int Open(const std::string& journal_folder);

    std::string folder_path_;
    const Rename_system_calls& calls_;
    bool no_journal_folder_ = false;
    int journal_folder_ = -1;
    int descriptor_ = -1;
    std::string name_;
    long long length_ = 0;
};

// A journal that a run or undo killed in a folder left, with its records in
// the order they were written (a record the kill cut short is left out). It
// stays locked, so that no other run takes it up too, until it is removed
// or dropped.
class Left_journal {
public:
    Left_journal(int journal_folder, std::string name, int descriptor, std::vector<Journal_record> records);
    ~Left_journal();
    Left_journal(Left_journal&& other) noexcept;
    Left_journal(const Left_journal&) = delete;
    Left_journal& operator=(const Left_journal&) = delete;
    Left_journal& operator=(Left_journal&&) = delete;

    const std::vector<Journal_record>& Records() const { return records_; }
    // Everything it recorded has been put right.
    void Remove();

private:
    int journal_folder_;
    std::string name_;
    int descriptor_;
    std::vector<Journal_record> records_;
};

// The journals left by killed runs or undos in the folder at folder_path.
// journal_folder is an open descriptor of the journal folder, kept open as
// long as the journals are.
std::vector<Left_journal> Left_journals(int journal_folder, std::string_view folder_path);

// The text of a record as the journal holds it, and back; nothing back for
// a text that is not a whole record.
std::string Journal_line_of(const Journal_record& record);
std::optional<Journal_record> Journal_record_of(std::string_view line);

}  // namespace quillot
