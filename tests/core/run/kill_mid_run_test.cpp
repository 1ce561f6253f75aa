// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/run/rename_run.h"
#include "support/hooked_file_system.h"
#include "support/recording_run_window.h"
#include "support/temp_directory.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillot {
namespace {

using testing::Recording_run_window;
using testing::Temp_directory;

// Many files, so the run is still renaming when the kill lands.
constexpr int file_count = 100000;
constexpr int renames_before_signal = 20000;

std::string Old_name(int index)
{
    return "photo_2009_" + std::to_string(index);
}

std::string New_name(int index)
{
    return "photo_2010_" + std::to_string(index);
}

// Runs in the forked child. _exit ends it without returning into the test or running exit
// handlers.
[[noreturn]] void Run_in_child(const std::string& folder, int pipe_end)
{
    Recording_run_window window;
    window.directory = folder;
    window.search = "2009";
    window.replacement = "2010";
    // One byte down the pipe once enough files are renamed, so that the test
    // kills the run in the middle of renaming.
    testing::Hooked_file_system file_system;
    // Fires just before rename 20001, so 20000 renames are already done. A failed write ends the
    // child with status 3.
    file_system.before_rename = [pipe_end](int rename, std::string_view, std::string_view) {
        if (rename == renames_before_signal + 1 && write(pipe_end, "r", 1) != 1)
            _exit(3);
    };
    Run_record record;
    Run_rename(window, file_system, record);
    _exit(0);
}

// A run killed while renaming leaves every file under exactly one name, its
// old or its new one, with its content.
TEST(Killed_mid_run, EveryFileKeepsExactlyOneName)
{
    Temp_directory folder;
    for (int index = 0; index < file_count; ++index)
        folder.Create_file(Old_name(index), std::to_string(index));
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        Run_in_child(folder.path(), pipe_ends[1]);
    // With the parent's write end closed, a child that exits without writing makes read return 0,
    // so the parent does not block forever.
    close(pipe_ends[1]);
    char signal_byte = 0;
    ASSERT_EQ(read(pipe_ends[0], &signal_byte, 1), 1) << "the run ended before renaming enough files";
    // SIGKILL cannot be caught, so the run stops with no cleanup of its own.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipe_ends[0]);
    // A normal exit here means the run finished before the signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run finished before the kill; make it longer";

    int renamed = 0;
    for (int index = 0; index < file_count; ++index) {
        const bool old_exists = std::filesystem::exists(folder.File_path(Old_name(index)));
        const bool new_exists = std::filesystem::exists(folder.File_path(New_name(index)));
        // Exactly one of the two names must exist: never both, never neither.
        ASSERT_NE(old_exists, new_exists) << "file " << index;
        ASSERT_EQ(folder.Content(new_exists ? New_name(index) : Old_name(index)), std::to_string(index));
        renamed += new_exists ? 1 : 0;
    }
    EXPECT_EQ(folder.Names().size(), static_cast<std::size_t>(file_count));
    // The byte was sent only after 20000 renames, and the kill came before the run ended.
    EXPECT_GE(renamed, renames_before_signal);
    EXPECT_LT(renamed, file_count);
}

}  // namespace
}  // namespace quillot
