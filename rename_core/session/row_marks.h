// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_record.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quillot {

// What a row of the found list shows of the run beside its path.
enum class Row_mark {
    none,
    renamed,         // a tick: the file carries its new name
    failed,          // a cross: its rename ended the run
    not_given_back,  // a cross: an undo could not give it its old name
};

// The mark of row, whose name part is name; failed_row is the row whose
// rename ended the run, if it is this one.
Row_mark Mark_of_row(const Run_record& record, std::size_t row, std::string_view name, bool failed_row);

// The tooltip that goes with a mark: the new name, or why the old one could
// not be given back. Empty for a row without a mark.
std::string Tip_of_row(const Run_record& record, std::size_t row, std::string_view name, bool failed_row);

}  // namespace quillot
