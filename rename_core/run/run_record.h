// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/rule/rename_rule.h"
#include "rename_core/system/file_system.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// A file an undo could not give its old name back to, and the code of why.
struct Undo_failure {
    std::size_t row = 0;
    int code = 0;
    // Given back by the retry under way: it leaves the list when the retry ends.
    bool given_back = false;
};

// What a run leaves behind so that it can be taken back. The found list and
// the run's two texts already give every new name, so this is a few fields,
// not a table of names; only where the rule's fields take something from
// each file (its place in the counter's order, its dates) is that kept,
// row by row.
struct Run_record {
    std::string folder_path;  // full path of the folder the run renamed in, ending in "/"
    Folder_identity folder;
    std::uint64_t folder_born = 0;  // 0 where the system does not tell it
    // When the listing ended, in nanoseconds since 1970: every file the run
    // listed was born by then. 0 where a record does not tell it.
    std::int64_t time = 0;
    // The texts and options the run was given, ready to make new names.
    Rename_rule rule;
    // Rows [0, rows_done) of the found list have been through the renaming:
    // each whose new name differs from its name carries it now.
    std::size_t rows_done = 0;
    // How many files carry their new name, that is what undo has to take back:
    // those of rows [0, rows_done) and those of undo_failures.
    std::size_t renamed_files = 0;
    // Rows at or past rows_done that an undo skipped, last row first (the
    // order undo meets them in): each still carries its new name, and the
    // next undo tries it again first.
    std::vector<Undo_failure> undo_failures;
    // How many files the last undo gave back.
    std::size_t given_back = 0;
    // A run that never ended (killed, crashed, power cut) may have renamed
    // rows [rows_done, rows_maybe_done) too: undo gives back those it finds
    // renamed, and counts no other.
    std::size_t rows_maybe_done = 0;
    // The print of each listed file's identity as the run found it, row by
    // row, 0 where it could not be told; empty for a record written before
    // runs kept them. Undo gives back only a file that still shows it.
    // Grows a block at a time, never by doubling: a million rows would hold
    // up to three times their four bytes while a vector moved.
    std::deque<std::uint32_t> fingerprints;
    // What the rule's fields took of each listed file, row by row; null
    // where the rule takes nothing. Shared, never changed once made: a
    // window shows the run's marks from a copy of the record.
    std::shared_ptr<const std::vector<Name_facts>> facts;
    // Its record in the history, if it has one.
    std::string record_id;

    bool Can_undo() const { return renamed_files > 0 || rows_maybe_done > rows_done; }
};

// The name the run gave the file listed as name, or nothing where it gave
// none: the rule finds nothing in it, or cannot make its new name (too long,
// a pattern past the library's limit), and the run stopped there before
// renaming it.
std::optional<std::string> Recorded_new_name(std::size_t row, std::string_view name, const Run_record& record);

// True when the run, once it has reached the file, gives it a name other
// than its own.
bool Changes_name(std::size_t row, std::string_view name, const Run_record& record);

// What the rule's fields take of row's file, or null where they take nothing.
const Name_facts* Facts_at(const Run_record& record, std::size_t row);

// The print the run found row's file with, or 0 when it was not kept.
std::uint32_t Fingerprint_at(const Run_record& record, std::size_t row);

// True when identity is that of the file the run listed at row: the same
// print, and born by the end of the listing where its birth time is told.
// Without a print kept (an older record), nothing tells, and it is taken.
bool Is_listed_file(const Run_record& record, std::size_t row, const File_identity& identity);

// Why the last undo could not give row its old name back, or null.
const Undo_failure* Undo_failure_at(const Run_record& record, std::size_t row);

}  // namespace quillot
