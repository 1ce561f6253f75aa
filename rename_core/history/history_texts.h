// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/history/run_history.h"

#include <string>
#include <vector>

namespace quillot {

// What the history window shows of an entry, one text per column of
// ui_text::history_columns.
std::vector<std::string> History_row_texts(const History_entry& entry);

// A row of the history window: its run's id, its texts, and whether the
// run can be taken back from there.
struct History_row {
    std::string id;
    std::vector<std::string> texts;
    bool can_take_back = false;
};
std::vector<History_row> History_rows(Run_history& history);

// The row to select once the rows are shown again: the run's that was
// selected, by its id, wherever it now stands; else the first.
std::size_t Row_of_run(const std::vector<History_row>& rows, std::string_view id);

}  // namespace quillot
