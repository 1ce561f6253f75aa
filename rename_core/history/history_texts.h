#pragma once

#include "rename_core/history/run_history.h"

#include <string>
#include <vector>

namespace quillot {

// What the history window shows of an entry, one text per column of
// ui_text::history_columns.
std::vector<std::string> History_row_texts(const History_entry& entry);

}  // namespace quillot
