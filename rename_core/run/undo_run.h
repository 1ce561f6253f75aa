// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_record.h"
#include "rename_core/run/run_window.h"
#include "rename_core/system/file_system.h"

#include <stdexcept>
#include <string_view>

namespace quillot {

// The folder of the recorded run is no longer where it was, or another
// folder stands at its path: undo touches nothing.
class Folder_changed_error : public std::runtime_error {
public:
    explicit Folder_changed_error(std::string_view folder_path);
};

// Renames back, last first, the files the recorded run renamed, in the same
// folder, never replacing a file, and shows how many. A file that cannot be
// given back (gone, its old name taken, refused) is skipped and kept in the
// record's undo failures, and the box says how many were; a later undo tries
// those again first. Only a file that still is the one the run renamed is
// given back. False when a stop came before every row was looked at: the
// record then says exactly what is left, and the next undo goes on from it.
bool Undo_run(Run_window& window, File_system& file_system, Run_record& record);

}  // namespace quillot
