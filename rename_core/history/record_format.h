// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/history/run_history.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// The record a run leaves in the history, as it lies on the disk: written,
// read and checked here, and nowhere else.

inline constexpr std::string_view record_prefix = "run-";

// What the heading says, and where the rows lie.
struct Record_heading {
    int version = 0;
    History_entry entry;
    Folder_identity identity;
    std::uint64_t folder_born = 0;
    std::int64_t listed_at = 0;  // nanoseconds since 1970; 0 before version 2
    std::uint64_t names_offset = 0;
    std::uint64_t names_bytes = 0;
    std::string text;  // up to the rows, for the check
    // Each row tells what its rule's fields took of its file.
    bool rows_have_facts = false;
};

// Nothing when the heading is damaged, cut or of another version.
std::optional<Record_heading> Heading_of(State_file& file);

// One state a run or an undo reached: 'p' progress of the run, 'e' its end,
// 'u' the end of an undo that went through every row, 's' an undo stopped
// before that; with the rows the undo could not give back, and those of a
// run that never ended it has yet to look at.
struct State_line {
    char kind = 0;
    std::size_t rows_done = 0;
    std::size_t renamed_files = 0;
    std::vector<Undo_failure> undo_failures;
    std::size_t rows_maybe_done = 0;
};

std::string Text_of(const State_line& state);

// The states after the rows' check; the last whole one tells where the run
// stands.
struct Record_states {
    std::optional<State_line> last;
    std::size_t run_renamed = 0;  // as far as the run's own lines tell
    bool settled = false;         // the run ended, or an undo followed it
    bool run_ended = false;       // the run itself wrote its end
    bool ends_a_line = true;      // the file's last byte ends a line
};

// Nothing when the rows' check or a state line is missing or damaged; the
// rows' own check is handed back in names_check, when asked for.
std::optional<Record_states> States_of(State_file& file, const Record_heading& heading, std::string* names_check);

// True when the record was cut before the end of its rows' check: its run
// renamed nothing, as the run waits for that check to be on the disk.
bool Is_cut_before_its_rows(State_file& file);

// Writes the heading and the rows of the run whose listing is over, the
// window's found list giving the names, and flushes them.
void Write_record(State_file& file, const Run_record& record, Run_window& window);

// The listed names, checked whole against the record's own check before any
// is handed to each_row, one at a time, with the print of its file and what
// the rule's fields took of it.
// waiting is called every so often. Raises Unreadable_record_error.
void Read_rows(
    State_file& file, const Record_heading& heading, const std::string& check,
    const std::function<void(std::string_view name, std::uint32_t fingerprint, const Name_facts& facts)>& each_row,
    const std::function<void()>& waiting);

// A flush made on a thread of its own while waiting is called on the
// window's side.
void Flush_while_waiting(State_file& file, const std::function<void()>& waiting);

}  // namespace quillot
