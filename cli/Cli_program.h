// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/history/run_history.h"
#include "rename_core/system/file_system.h"
#include "rename_core/system/state_folder.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

// The terminal's program: a dry run of the rule by default, the run itself,
// its undo and the history, over the engine the windows use and in their
// history. Writes on out and err; stop is Ctrl+C. The exit code: 0 all
// renamed (or would be), 1 stopped at a file (or would stop), 2 a usage, a
// rule, a folder or a history the program cannot follow, 3 its output
// could not be written, 130 interrupted. The
// system's own file layer unless another is given.
int Run_cli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err, const std::atomic<bool>& stop,
            const quillot::Run_history::Folder_opener& open_state_folder = quillot::Open_user_state_folder,
            quillot::File_system* file_system = nullptr);

namespace exit_code {
inline constexpr int done = 0;
inline constexpr int stopped_at_a_file = 1;
inline constexpr int cannot_follow = 2;
inline constexpr int output_failed = 3;
inline constexpr int interrupted = 130;
}  // namespace exit_code
