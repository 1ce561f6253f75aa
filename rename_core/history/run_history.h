// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_record.h"
#include "rename_core/run/run_recorder.h"
#include "rename_core/run/run_window.h"
#include "rename_core/system/state_folder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillot {

// One run of the history, as its record tells it, without its names.
struct History_entry {
    enum class Taken_back { no, partly, whole };

    std::string id;  // the record's file name
    bool readable = false;
    // Its run or its undo is going on now, in another window.
    bool in_progress = false;
    // Its record cannot be opened now: another program holds it.
    bool busy = false;
    // Made by Quillot on the other system (a Windows run in a Linux
    // window, through a shared state folder, or the reverse): its paths
    // mean nothing here, and only that system can take it back.
    bool of_other_system = false;
    // Ended by the run itself; a run killed, crashed or cut by a power loss
    // did not, and may have renamed more than its record says, whatever an
    // undo stopped since has given back.
    bool ended = false;
    std::int64_t time = 0;  // seconds since 1970, UTC
    std::string folder_path;
    std::string search;
    std::string replacement;
    Rule_options options;
    std::size_t rows = 0;
    std::size_t renamed_files = 0;  // by the run, as far as its record tells
    Taken_back taken_back = Taken_back::no;
    // An undo went through every row and left some it could not give back:
    // the run is settled, and only the history window tries them again.
    bool undo_ended_short = false;

    bool Can_take_back() const
    {
        return readable && !of_other_system && !in_progress && taken_back != Taken_back::whole &&
               (renamed_files > 0 || !ended);
    }
    // Ctrl+Z passes over a run an undo has settled, so that it never sticks
    // on one it cannot take back.
    bool Ctrl_z_takes_back() const { return Can_take_back() && !undo_ended_short; }
};

// The record of one run on disk, held (locked) while its run or its undo
// lasts: written whole before the first rename, then how far the run got,
// then what each undo left.
class Recorded_run : public Written_record {
public:
    Recorded_run(std::unique_ptr<State_file> file, std::string id);
    const std::string& Id() const override { return id_; }
    void Progress(const Run_record& record) override;
    void Run_ended(const Run_record& record, Run_window& window) override;
    // finished: the undo went through every row; else it was stopped, and
    // the next one goes on from where it stands.
    void Undo_ended(const Run_record& record, Run_window& window, bool finished);
    void Forget() override;

private:
    friend class Run_history;
    void Write_state(char kind, const Run_record& record, const std::function<void()>& waiting);

    std::unique_ptr<State_file> file_;
    std::string id_;
    // The file ends in a line cut short (a power cut, a full disk): the next
    // state starts a line of its own.
    bool cut_line_at_end_ = false;
};

// Every run Quillot made, kept in the user's state folder so that any of
// them can be taken back after the window that made it has gone. The
// folder is reached only when first needed: a long history costs nothing
// at start-up.
class Run_history : public Run_recorder {
public:
    static constexpr std::size_t max_runs = 100;
    static constexpr std::uint64_t max_bytes = std::uint64_t{1} << 30;

    using Folder_opener = std::function<std::unique_ptr<State_folder>()>;
    explicit Run_history(Folder_opener open_folder = Open_user_state_folder);

    // Newest first.
    std::vector<History_entry> Entries();
    bool Has_runs();
    // Every run but those going on now.
    void Forget_all();

    // The record is written in the state folder; nothing when there is
    // none or it refuses the record.
    std::unique_ptr<Written_record> Record_run(const Run_record& record, Run_window& window) override;
    // Holds the record of a run for its undo, and gives the window its rows
    // and record its state; nothing when another window holds it. Raises
    // Unreadable_record_error when it cannot be read whole.
    std::unique_ptr<Recorded_run> Take_up(const std::string& id, Run_window& window, Run_record& record);

    // Ctrl+Z has told the user why it cannot take this run back: its next
    // press goes on to the run before it.
    void Pass_over(const std::string& id) { passed_over_.insert(id); }
    bool Is_passed_over(const std::string& id) const { return passed_over_.contains(id); }
    std::string Shown_path() const override { return folder_ ? folder_->Path() : std::string(); }

private:
    State_folder* Folder();
    void Drop_oldest_runs(const std::function<void()>& waiting);

    Folder_opener open_folder_;
    std::unique_ptr<State_folder> folder_;
    // Records found damaged once read whole, though their heading reads.
    std::set<std::string> found_unreadable_;
    std::set<std::string> passed_over_;
};

// Both name the run's folder, where it is known, on a line of its own.
class Unreadable_record_error : public std::runtime_error {
public:
    explicit Unreadable_record_error(std::string_view folder_path = {});
};

class Run_held_elsewhere_error : public std::runtime_error {
public:
    explicit Run_held_elsewhere_error(std::string_view folder_path = {});
};

// An id the history has no record of (a mistyped one, an older run
// dropped since): said so, never taken for a run going on elsewhere.
class No_such_run_error : public std::runtime_error {
public:
    explicit No_such_run_error(std::string_view id);
};

class Record_busy_error : public std::runtime_error {
public:
    Record_busy_error();
};

}  // namespace quillot
