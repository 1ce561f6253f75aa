// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/checksum.h"
#include "rename_core/posix/posix_file_system.h"
#include "rename_core/posix/posix_rename.h"
#include "rename_core/posix/rename_journal.h"
#include "rename_core/run/crash_repairs_report.h"
#include "rename_core/run/rename_run.h"
#include "rename_core/texts/io_error.h"
#include "support/recording_run_window.h"
#include "support/temp_directory.h"
#include "support/watched_rename_calls.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillot {
namespace {

using testing::Temp_directory;
using Names = std::vector<std::string>;

using namespace testing;  // the watched calls and routes

const Rename_system_calls& Real = Real_rename_system_calls();

// The call (counted from 1) before which the process dies, as a kill or a
// power cut would end it: nothing after it runs, no destructor either.
constexpr int killed_exit_code = 86;
int kill_before_call = 0;
int calls_made = 0;

void Die_before_the_chosen_call()
{
    if (++calls_made == kill_before_call)
        _exit(killed_exit_code);
}

struct Route {
    const char* label;
    const Rename_system_calls* calls;
    bool folds_case;
    std::string old_name;
    std::string new_name;
    // An empty file of the user's under the new name, there before the run.
    bool users_empty_file = false;
};

class Killed_rename : public ::testing::TestWithParam<Route> {
protected:
    Killed_rename()
    {
        setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        before_each_call = Die_before_the_chosen_call;
    }
    ~Killed_rename() override
    {
        unsetenv("XDG_STATE_HOME");
        before_each_call = [] {};
        folding_case = false;
    }

    // Renames in a child process that dies before call number kill_at;
    // true when it died, false when the rename was over first.
    bool Rename_killed_before_call(const Temp_directory& folder, int kill_at)
    {
        const Route& route = GetParam();
        const pid_t child = fork();
        if (child == 0) {
            kill_before_call = kill_at;
            calls_made = 0;
            const int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
            try {
                Rename_in_folder(descriptor, route.old_name, route.new_name, *route.calls);
            } catch (const Io_error&) {
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return WEXITSTATUS(status) == killed_exit_code;
    }

    std::vector<Crash_repair> Put_right(const Temp_directory& folder)
    {
        const int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
        kill_before_call = 0;
        std::vector<Crash_repair> repairs = Folder_renamer(descriptor, *GetParam().calls).Put_right_killed_renames();
        close(descriptor);
        return repairs;
    }

    Temp_directory state;
};

Names Journals_in(const std::string& state_folder)
{
    Names names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(state_folder + "/quillot", error))
        if (entry.path().filename().string().starts_with("journal-"))
            names.push_back(entry.path().filename().string());
    return names;
}

Folder_identity Identity_of(int folder)
{
    struct stat status;
    fstat(folder, &status);
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Killed before each call of its route in turn, the rename leaves what the
// next opening of the folder puts right: the file under its old name or its
// new one, with its content, nothing else in the folder, no journal left.
TEST_P(Killed_rename, NextOpeningLeavesTheFileUnderItsOldOrNewNameAlone)
{
    const Route& route = GetParam();
    folding_case = route.folds_case;
    const std::string old_name = Name_seen(route.old_name.c_str());
    const std::string new_name = Name_seen(route.new_name.c_str());
    int kills = 0;
    int kills_needing_repair = 0;
    for (int kill_at = 1;; ++kill_at) {
        SCOPED_TRACE("killed before call " + std::to_string(kill_at));
        Temp_directory folder;
        folder.Create_file(old_name, "content");
        if (route.users_empty_file)
            folder.Create_file(new_name, "");
        const Names before = folder.Names();
        if (!Rename_killed_before_call(folder, kill_at))
            break;
        ++kills;
        const Names left = folder.Names();
        kills_needing_repair += left != before && left != Names{new_name} ? 1 : 0;

        const std::vector<Crash_repair> repairs = Put_right(folder);

        const Names names = folder.Names();
        if (route.users_empty_file) {
            EXPECT_EQ(names, (Names{new_name, old_name}));
            EXPECT_EQ(folder.Content(new_name), "") << "the user's file is never taken for ours";
            EXPECT_EQ(folder.Content(old_name), "content");
        } else {
            ASSERT_EQ(names.size(), 1U) << ::testing::PrintToString(left) << " became "
                                        << ::testing::PrintToString(names);
            EXPECT_TRUE(names[0] == old_name || names[0] == new_name) << names[0];
            EXPECT_EQ(folder.Content(names[0]), "content");
        }
        for (const Crash_repair& repair : repairs)
            EXPECT_NE(repair.kind, Crash_repair::Kind::left_under_temporary_name);
        EXPECT_TRUE(Journals_in(state.path()).empty()) << "a journal is left";
    }
    EXPECT_GT(kills, 2) << "the route was over before it could be killed";
    if (!route.users_empty_file)
        EXPECT_GT(kills_needing_repair, 0) << "no kill left anything to put right: the route is not exercised";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, Killed_rename,
    ::testing::Values(Route{"reservation", &by_reservation, false, "old", "new"},
                      Route{"reservation_users_empty_file", &by_reservation, false, "old", "new", true},
                      Route{"hard_link", &by_link, false, "old", "new"},
                      Route{"accented_by_reservation", &by_reservation, false, "Noël.txt", "Noèl.txt"},
                      Route{"case_only_with_flag", &with_flag, true, "photo", "Photo"},
                      Route{"case_only_by_link", &by_link, true, "photo", "Photo"},
                      Route{"case_only_by_reservation", &by_reservation, true, "photo", "Photo"}),
    [](const auto& info) { return std::string(info.param.label); });

class Crash_recovery : public ::testing::Test {
protected:
    Crash_recovery() { setenv("XDG_STATE_HOME", state.path().c_str(), 1); }
    ~Crash_recovery() override
    {
        unsetenv("XDG_STATE_HOME");
        close(descriptor);
    }

    // Leaves a journal with one record for the folder at folder_path, as a
    // process killed after writing it would.
    void Leave_journal_of_killed_run(const std::string& folder_path, const Journal_record& record,
                                     Folder_identity identity = {})
    {
        const pid_t child = fork();
        if (child == 0) {
            Rename_journal journal(folder_path, identity, Open_user_state_folder);
            _exit(journal.Write(record) == 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    Temp_directory state;
    Temp_directory folder;
    int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
};

// A journal whose writer lives (it holds it locked), or one about another
// folder, is never taken up.
TEST_F(Crash_recovery, JournalOfALiveRunOrOfAnotherFolderIsLeftAlone)
{
    folder.Create_file(".quillot-1-0", "content");
    const Journal_record on_its_way{Journal_record::Kind::temporary, {"photo", ".quillot-1-0", "Photo"}};
    Rename_journal live(Full_path_of(descriptor), Identity_of(descriptor), Open_user_state_folder);
    ASSERT_EQ(live.Write(on_its_way), 0);
    Temp_directory other;
    Leave_journal_of_killed_run(other.path(), on_its_way);

    EXPECT_TRUE(Folder_renamer(descriptor).Put_right_killed_renames().empty());
    EXPECT_EQ(folder.Names(), Names{".quillot-1-0"});
    EXPECT_EQ(Journals_in(state.path()).size(), 2U);
}

// The next run in the folder puts right what a killed one left before it
// lists, and its count box says what it put right.
TEST_F(Crash_recovery, NextRunPutsRightBeforeListingAndSaysSo)
{
    folder.Create_file("photo_2009", "photo");
    Create_stamped_file(folder.File_path("photo_2010"), 700000000);
    folder.Create_file(".quillot-7-0", "notes");
    Leave_journal_of_killed_run(Full_path_of(descriptor),
                                {Journal_record::Kind::reservation, {"photo_2009", "photo_2010", "700000000", "0"}});
    Leave_journal_of_killed_run(Full_path_of(descriptor),
                                {Journal_record::Kind::temporary, {"notes_2009", ".quillot-7-0", "notes_2010"}});
    testing::Recording_run_window window;
    window.directory = folder.path();
    window.search = "2009";
    window.replacement = "2010";
    Posix_file_system file_system;
    Run_record record;

    Run_rename(window, file_system, record);

    EXPECT_EQ(folder.Names(), (Names{"notes_2010", "photo_2010"}));
    EXPECT_EQ(folder.Content("photo_2010"), "photo");
    EXPECT_EQ(folder.Content("notes_2010"), "notes");
    ASSERT_EQ(window.messages.size(), 1U);
    const std::string& text = window.messages[0].first;
    EXPECT_EQ(
        text.rfind(std::string(ui_text::count_message_text) + "2\n" + std::string(ui_text::crash_repairs_heading), 0),
        0U)
        << text;
    EXPECT_NE(text.find("«\u00a0.quillot-7-0\u00a0» a repris le nom «\u00a0notes_2009\u00a0»"), std::string::npos)
        << text;
    EXPECT_NE(text.find("fichier vide «\u00a0photo_2010\u00a0», réservé pour «\u00a0photo_2009\u00a0», retiré"),
              std::string::npos)
        << text;
    EXPECT_TRUE(Journals_in(state.path()).empty());
}

// Without a folder to keep journals in, every route still renames: only a
// kill's leftovers would not be put right by themselves.
TEST_F(Crash_recovery, NoJournalFolderLeavesEveryRouteRenaming)
{
    setenv("XDG_STATE_HOME", "/proc/no-state-folder", 1);
    for (const Rename_system_calls* route : {&with_flag, &by_link, &by_reservation}) {
        folder.Create_file("old", "content");
        Rename_in_folder(descriptor, "old", "new", *route);
        EXPECT_EQ(folder.Names(), Names{"new"});
        std::filesystem::remove(folder.File_path("new"));
    }
}

// A record holds names of any bytes and reads back exactly; anything that is
// not a whole record is not taken for one.
TEST(Journal_record, ReadsBackExactlyAndRefusesWhatIsNotARecord)
{
    const std::string every_byte = [] {
        std::string bytes;
        for (int value = 1; value < 256; ++value)
            bytes += static_cast<char>(value);
        return bytes;
    }();
    for (const Journal_record& record :
         {Journal_record{Journal_record::Kind::reservation, {"old", "new", "700000000", "1797135500"}},
          Journal_record{Journal_record::Kind::link, {"a b\nc", every_byte.substr(0, 46) + every_byte.substr(47)}},
          Journal_record{Journal_record::Kind::temporary, {"photo", ".quillot-1-0", "Photo"}}}) {
        std::string line = Journal_line_of(record);
        ASSERT_EQ(line.back(), '\n');
        line.pop_back();
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(Journal_record_of(line), record);
    }
    // Each line as a record's, with its check: refused for what it holds.
    const auto with_check = [](std::string line) { return line + ' ' + Checksum_of(line); };
    const std::string refused[] = {"", "R", with_check("X 6f6c64 6e6577"), with_check("R 6f6c64"),
                                   with_check("L 6f6c64 6e6577 6f"), with_check("L 6f6c6 6e6577"),
                                   with_check("L 6f6c64 6e65zz"), with_check("L  6f6c64 6e6577"),
                                   with_check("T 6f6c64 6e6577"),
                                   // A reservation's stamp that is no number.
                                   with_check("R 6f6c64 6e6577 3730x0 31"),
                                   // A name outside the folder, the folder itself, one a NUL byte would cut.
                                   with_check("L 2e2e2f76696374696d 6e6577"), with_check("L 2e2e 6e6577"),
                                   with_check("L 6f6c6400 6e6577"), with_check("T 6f6c64 2f746d702f78 6e6577"),
                                   // A good record with one byte changed, or its check cut.
                                   "L 6f6c64 6e6577 " + Checksum_of("L 6f6c64 6e6576"), "L 6f6c64 6e6577"};
    for (const std::string& not_a_record : refused)
        EXPECT_FALSE(Journal_record_of(not_a_record)) << not_a_record;
}

}  // namespace
}  // namespace quillot
