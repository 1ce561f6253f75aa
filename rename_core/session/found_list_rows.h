// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_record.h"
#include "rename_core/session/compact_path_list.h"
#include "rename_core/session/row_marks.h"
#include "rename_core/session/run_control.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quillot {

// Rows [first, end) of the found list.
struct Row_span {
    std::size_t first = 0;
    std::size_t end = 0;

    bool Empty() const { return first >= end; }
    friend bool operator==(const Row_span&, const Row_span&) = default;
};

// The found list's rows as a run or an undo fills them, and what the window
// shows of them. The exact bytes of each path are kept, and rows appended
// are shown in batches (a list that repaints per row would take minutes to
// list a large folder). It is also the run's progress: the rows the record
// says are renamed carry a mark and tell their new name.
//
// The run's thread fills the list, the window's shows it: the window reads
// under the list's lock, the run writes under it, and the run reads its own
// rows without it, as nothing else writes them. The window catches up with
// the run's rows (and with its emptying the list) when it publishes them.
class Found_list_rows {
public:
    explicit Found_list_rows(const Run_record& record) : record_(&record) {}

    // The record the marks are read from: the window's copy while a run
    // lasts, the run's own after.
    void Read_marks_from(const Run_record& record) { record_ = &record; }

    // What the window shows: rows [0, Shown()). A row the run has emptied
    // since shows nothing.
    std::size_t Shown() const { return shown_; }
    std::string Path(std::size_t row) const;
    Row_mark Mark(std::size_t row) const;
    std::string Tip(std::size_t row) const;
    std::optional<std::size_t> Failed_row() const { return failed_row_; }
    // The first shown row from from on (then from the top, when wrap is
    // set) whose path starts with typed ASCII, compared as its decoded text
    // is; nothing for text that is not ASCII, which a window compares the
    // general way.
    std::optional<std::size_t> First_row_starting_with(std::string_view typed, std::size_t from, bool wrap,
                                                       bool case_sensitive) const;

    // On the run's thread.
    void Clear();
    void Append(std::string_view path);
    // The rows in the run's order; the window shows them afresh.
    void Reorder(const std::vector<std::uint32_t>& order);
    std::size_t Count() const { return paths_.size(); }
    std::string_view Name(std::size_t row) const { return paths_.name_at(row); }

    // On the window's thread: catches up with the run. emptied: the run
    // emptied the list since (none shows now); added: the rows shown from
    // now on, every row appended when all is set, else only once the last
    // batch is old enough (or none shows yet). Shown_at_cost: the window
    // took from started until now to show them.
    struct Shown_change {
        bool emptied = false;
        Row_span added;
    };
    Shown_change Publish(bool all);
    void Shown_at_cost(Batch_pacing::Clock::time_point started) { batches_.Shown(started); }

    // The rows whose marks changed since the last call: those the record
    // has reached or left, and those an undo skipped or gave back.
    Row_span Marks_changed();
    // The row whose rename ended the run, or none: the rows whose marks
    // changed by it, before and now.
    std::pair<Row_span, Row_span> Set_failed_row(std::optional<std::size_t> row);

private:
    static Row_span Span_of(const std::vector<Undo_failure>& failures);

    const Run_record* record_;
    mutable std::mutex paths_mutex_;
    Compact_path_list paths_;
    // How many times the run emptied the list.
    std::size_t clears_ = 0;

    std::size_t shown_ = 0;
    std::size_t clears_shown_ = 0;
    Batch_pacing batches_;
    std::size_t rows_done_shown_ = 0;
    Row_span skipped_shown_;
    std::optional<std::size_t> failed_row_;
};

}  // namespace quillot
