// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_record.h"
#include "rename_core/run/run_recorder.h"
#include "rename_core/run/run_window.h"
#include "rename_core/system/file_system.h"
#include "rename_core/texts/ui_texts.h"

#include <string_view>

namespace quillot {

// Lists the files of the window's directory that the rule finds (by
// default, those whose names contain the search text), then gives each the
// new name the rule makes, and shows the count. A failed rename ends the run
// at once with the Io_error; files renamed before it stay renamed. A stop
// asked while listing ends the run before any rename, the count saying 0;
// while renaming, it ends the run before the next file and the count says
// how many were renamed.
// The record is started afresh and follows the run file by file.
// With a history, the run's record is written there, on the disk for good,
// before the first rename, and follows the run; where it cannot be, the box
// says that only the window can take the run back.
void Run_rename(Run_window& window, File_system& file_system, Run_record& record, Run_recorder* history = nullptr);

}  // namespace quillot
