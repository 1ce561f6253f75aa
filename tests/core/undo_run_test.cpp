/*
 * Checks that undoing a rename run gives the folder back the names and contents it started with. A
 * parameterised test drives each Undo_case through a run, a change to the folder, an undo that may
 * stop with an error and then resume, and a final undo. Further fixture tests build the record by
 * hand, stop an undo midway, swap the folder, or start a new run. The fixture's folder, window and
 * record are shared state that Run and Undo read and update in turn.
 */
#include "support/hooked_file_system.h"
#include "support/run_fixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace quillot {
namespace {

using testing::Temp_directory;
using Names = std::vector<std::string>;

// Each file's content is its first name, so a folder given back must hold
// the same names with the same contents.
std::vector<std::pair<std::string, std::string>> Names_and_contents(const Temp_directory& folder)
{
    // Pairs follow the order Names gives, so two results are equal only when the listings and
    // every content match.
    std::vector<std::pair<std::string, std::string>> result;
    for (const std::string& name : folder.Names())
        result.emplace_back(name, folder.Content(name));
    return result;
}

// The defaults for the last three fields make a case with five fields expect the first undo to
// succeed, with nothing changed in between.
struct Undo_case {
    const char* label;
    Names files;
    std::string search;
    std::string replacement;
    int run_error;  // 0 when the run completes
    // What happens between the run and the undo, and what the user does
    // before undoing again when the undo stops with undo_error.
    std::function<void(const Temp_directory&)> meanwhile = [](const Temp_directory&) {};
    int undo_error = 0;
    std::function<void(const Temp_directory&)> before_resuming = [](const Temp_directory&) {};
};

// The fixture supplies folder, window, record, Run and Undo, and each instance takes its scenario
// from GetParam.
class Undo_test : public testing::Run_fixture<>, public ::testing::WithParamInterface<Undo_case> {};

TEST_P(Undo_test, GivesBackTheNamesTheFolderStartedWith)
{
    const Undo_case& c = GetParam();
    for (const std::string& name : c.files)
        folder.Create_file(name);
    // Taken before the run so that the final comparison checks the state before any rename.
    const auto before = Names_and_contents(folder);
    window.search = c.search;
    window.replacement = c.replacement;
    // A run stopped by an error still leaves a record that can be undone, which the assertion
    // below requires.
    if (c.run_error)
        EXPECT_EQ(Run_expecting_error(), c.run_error);
    else
        Run();
    ASSERT_TRUE(record.Can_undo());
    // Read before any undo changes the record, because the final message must report the run's
    // count.
    const std::size_t renamed = record.renamed_files;
    c.meanwhile(folder);
    // This snapshot lets the failing undo be checked for leaving the files made meanwhile
    // untouched.
    const auto after_meanwhile = Names_and_contents(folder);

    if (c.undo_error) {
        // Cleared so that the next check shows a stopped undo posts no message of its own.
        window.messages.clear();
        EXPECT_EQ(testing::Io_error_code_of([this] { Undo(); }), c.undo_error);
        EXPECT_TRUE(window.messages.empty());
        ASSERT_FALSE(window.failed_rows.empty());
        // rows_done counts the rows still to take back, so the failed row is rows_done - 1; for
        // example, a failure on row 1 leaves rows_done at 2.
        EXPECT_EQ(window.failed_rows.back() + 1, record.rows_done) << "the failed row is the next to undo";
        for (const auto& [name, content] : after_meanwhile) {
            // Only files made by the meanwhile step hold "meanwhile"; the run's own files may
            // already have been moved back.
            if (content.find("meanwhile") != std::string::npos) {
                EXPECT_EQ(folder.Content(name), content) << "nothing is replaced";
            }
        }
        c.before_resuming(folder);
    }
    // Resumes from the failed row, or performs the only undo when undo_error is 0.
    Undo();

    EXPECT_EQ(Names_and_contents(folder), before);
    EXPECT_FALSE(record.Can_undo());
    EXPECT_EQ(record.rows_done, 0U);
    if (!c.undo_error)
        Expect_message(undo_message_text, renamed);
}

// In stopped_by_collision, an empty replacement turns both "A1" and "1A" into "1", so whichever is
// listed second fails with already_exists. In full_run, "c" has no match, so it is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Undo_test,
    ::testing::Values(
        Undo_case{"full_run", {"a_2009", "b_2009", "c", ".d_2009"}, "2009", "2010", 0},
        Undo_case{"stopped_by_collision", {"A1", "1A", "A2", "A3"}, "A", "", io_code::already_exists},
        Undo_case{"file_moved_away_since",
                  {"a_2009", "b_2009", "c_2009"},
                  "2009",
                  "2010",
                  0,
                  [](const Temp_directory& f) { std::filesystem::rename(f.File_path("b_2010"), f.path() + "-moved"); },
                  io_code::file_not_found,
                  [](const Temp_directory& f) { std::filesystem::rename(f.path() + "-moved", f.File_path("b_2010")); }},
        Undo_case{"old_name_taken_since",
                  {"a_2009", "b_2009", "c_2009"},
                  "2009",
                  "2010",
                  0,
                  [](const Temp_directory& f) { f.Create_file("b_2009", "made meanwhile"); },
                  io_code::already_exists,
                  [](const Temp_directory& f) { std::filesystem::remove(f.File_path("b_2009")); }}),
    [](const auto& info) { return std::string(info.param.label); });

using Undo_order_test = testing::Run_fixture<>;

// In one run "ab" -> "b" can come before "aab" -> "ab" (search "a", empty
// replacement, in that listing order): only the reverse order takes both back.
TEST_F(Undo_order_test, ChainIsTakenBackLastFirst)
{
    // Each file holds the name it should end with, so "b" holding "ab" must become "ab" again.
    folder.Create_file("b", "ab");
    folder.Create_file("ab", "aab");
    // The rows in listing order are "ab" -> "b" and then "aab" -> "ab". Taking back row 0 first
    // would hit the existing "ab", so row 1 must go first.
    window.found = {folder.File_path("ab"), folder.File_path("aab")};
    // The record is filled in as if a run had completed both rows, without calling Run.
    record.folder_path = folder.path() + native_path_style.separator;
    // Undo compares the folder it opens against this identity, as the folder-replaced test shows.
    record.folder = file_system.Open_folder_at(record.folder_path)->Identity();
    record.search = "a";
    record.replacement = "";
    record.rows_done = 2;
    record.renamed_files = 2;

    Undo();

    EXPECT_EQ(folder.Names(), (Names{"aab", "ab"}));
    EXPECT_EQ(folder.Content("aab"), "aab");
    EXPECT_EQ(folder.Content("ab"), "ab");
    Expect_message(undo_message_text, 2);
}

TEST_F(Undo_order_test, StopTakesBackFromTheEndAndLeavesTheRestUndoable)
{
    for (const char* name : {"a_2009", "b_2009", "c_2009", "d_2009"})
        folder.Create_file(name);
    Run();
    // This is set after Run, so only the undo stops; it stops once rows 3 and 2 are back and
    // rows_done reaches 2.
    window.on_progress = [](testing::Recording_run_window& w, const Run_record& r) { w.stop = r.rows_done == 2; };

    Undo();

    Expect_message(undo_message_text, 2);
    // The two files still renamed remain undoable.
    EXPECT_EQ(record.renamed_files, 2U);
    // Rows 2 and 3 have their found names again, while rows 0 and 1 still carry the new ones.
    for (std::size_t row = 0; row < window.found.size(); ++row) {
        const std::string name(window.Found_name(row));
        EXPECT_EQ(std::filesystem::exists(folder.File_path(name)), row >= 2) << name;
    }
}

TEST_F(Undo_order_test, FolderReplacedAtItsPathIsRefusedAndNothingTouched)
{
    const std::string listed = folder.File_path("photos");
    std::filesystem::create_directory(listed);
    testing::Write_file(listed + "/a_2009", "a");
    window.directory = listed;
    Run();
    // Another folder now stands at the listed path and holds a file named like the run's result,
    // a_2010.
    std::filesystem::rename(listed, folder.File_path("photos.moved"));
    std::filesystem::create_directory(listed);
    testing::Write_file(listed + "/a_2010", "another folder's file");

    // The folder's identity differs from the one recorded, so Undo refuses before renaming
    // anything.
    EXPECT_THROW(Undo(), Folder_changed_error);

    EXPECT_EQ(folder.Content("photos/a_2010"), "another folder's file");
    EXPECT_EQ(folder.Content("photos.moved/a_2010"), "a");
    // The refusal keeps the record, so moving the original folder back lets the next Undo go
    // through.
    EXPECT_TRUE(record.Can_undo()) << "the run can still be taken back once the folder is back";
    std::filesystem::remove_all(listed);
    std::filesystem::rename(folder.File_path("photos.moved"), listed);
    Undo();
    EXPECT_EQ(folder.Content("photos/a_2009"), "a");
}

TEST_F(Undo_order_test, NewRunReplacesWhatCanBeUndone)
{
    folder.Create_file("a_2009");
    Run();
    ASSERT_TRUE(record.Can_undo());
    // A search that matches nothing still starts a new run, and its record takes the place of the
    // earlier one.
    window.search = "nothing matches";
    Run();
    EXPECT_FALSE(record.Can_undo());
}

}  // namespace
}  // namespace quillot
