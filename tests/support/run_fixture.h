// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/history/history_undo.h"
#include "rename_core/history/run_history.h"
#include "rename_core/native_file_system.h"
#include "rename_core/run/rename_run.h"
#include "rename_core/run/undo_run.h"
#include "rename_core/system/state_folder.h"
#include "support/io_error_code.h"
#include "support/recording_run_window.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

namespace quillot::testing {

// A fresh folder, a recording window aimed at it that replaces "2009" with
// "2010", and the run and its undo over the given file-system layer.
template <typename File_system_layer = Native_file_system>
class Run_fixture : public ::testing::Test {
protected:
    Run_fixture()
    {
        window.directory = folder.path();
        window.search = "2009";
        window.replacement = "2010";
    }

    void Run() { Run_rename(window, file_system, record); }
    void Undo() { Undo_run(window, file_system, record); }

    // The code of the Io_error that ends the run; a failed run shows no count.
    int Run_expecting_error()
    {
        const int code = Io_error_code_of([this] { Run(); });
        EXPECT_TRUE(window.messages.empty()) << "no count after a failure";
        return code;
    }

    void Expect_message(std::string_view text, std::size_t count) const
    {
        ASSERT_FALSE(window.messages.empty());
        EXPECT_EQ(window.messages.back().first, std::string(text) + std::to_string(count));
        EXPECT_EQ(window.messages.back().second, "Quillot");
    }
    void Expect_count_message(std::size_t count) const
    {
        EXPECT_EQ(window.messages.size(), 1U);
        Expect_message(ui_text::count_message_text, count);
    }

    Temp_directory folder;
    Recording_run_window window;
    File_system_layer file_system;
    Run_record record;
};

// The same, with a history of runs in a state folder of the test's own; a
// new Run_history over the same folder is what a program started again sees.
template <typename File_system_layer = Native_file_system>
class Recorded_run_fixture : public Run_fixture<File_system_layer> {
protected:
    Run_history Restarted_history()
    {
        return Run_history([this] { return Open_state_folder_at(state.path()); });
    }

    // Ctrl+Z in a window started anew: its list and record are empty.
    Recording_run_window Undo_after_restart()
    {
        Recording_run_window restarted;
        Run_record fresh;
        Run_history history = Restarted_history();
        Undo_newest_run(restarted, this->file_system, fresh, history);
        return restarted;
    }

    Temp_directory state;
};

}  // namespace quillot::testing
