// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/history/run_history.h"
#include "rename_core/run/run_record.h"
#include "rename_core/run/run_window.h"
#include "rename_core/system/file_system.h"

#include <string>

namespace quillot {

// Takes back the run of the history named id: its rows fill the window's
// list, then the undo runs as on the window's own run.
void Undo_recorded_run(Run_window& window, File_system& file_system, Run_record& record, Run_history& history,
                       const std::string& id);
// Ctrl+Z: the newest run of the history not yet taken back; where no
// history can be kept, the window's own run. A run it cannot take back
// (damaged, going on in another window, its folder gone) is said, with its
// folder, and passed over by the next press.
void Undo_newest_run(Run_window& window, File_system& file_system, Run_record& record, Run_history& history);
// What Ctrl+Z would take back, if anything: the window's own run when the
// history could not keep it, or a run of the history.
bool Has_run_to_take_back(const Run_record& record, Run_history& history);

}  // namespace quillot
