// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/name_substitution.h"
#include "support/current_directory.h"
#include "support/hooked_file_system.h"
#include "support/run_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quillot {
namespace {

using testing::Listing_order;
using testing::Recording_run_window;
using testing::Temp_directory;
using Names = std::vector<std::string>;

// The separator is built from the native path style, so the expected paths match on either
// platform.
const std::string separator(1, native_path_style.separator);

// Entries as the system lists them, less "." and "..".
Names Files_in_listing_order(const std::string& directory)
{
    // The raw listing can include "." and "..". These are removed so that the indexes line up with
    // real entries.
    Names names = Listing_order(directory);
    std::erase_if(names, [](const std::string& name) { return name == "." || name == ".."; });
    return names;
}

class Rename_run_test : public testing::Run_fixture<> {
protected:
    // Maps bare names to full paths under the fixture folder, in the same order, for comparison
    // with window.found.
    Names Paths_of(const Names& names) const
    {
        Names paths;
        for (const std::string& name : names)
            paths.push_back(folder.File_path(name));
        return paths;
    }
};

TEST_F(Rename_run_test, ListsMatchesInSearchOrderAndRenamesFirstOccurrence)
{
    // The names cover a prefix match, two matches in one name, a non-match, a bare match and a
    // hidden file. The expected names show the fixture's search and replacement to be "2009" and
    // "2010".
    for (const char* name : {"photo_2009.jpg", "2009_2009.jpg", "other.jpg", "x2009", ".hidden_2009"})
        folder.Create_file(name);

    Run();

    Names expected_found;
    for (const std::string& name : Files_in_listing_order(folder.path()))
        if (name != "other.jpg")
            expected_found.push_back(name);
    EXPECT_EQ(folder.Names(), (Names{".hidden_2010", "2010_2009.jpg", "other.jpg", "photo_2010.jpg", "x2010"}));
    // Each file's content is its first name. So "2010_2009.jpg" holding "2009_2009.jpg" shows that
    // only the first "2009" was replaced.
    EXPECT_EQ(folder.Content("2010_2009.jpg"), "2009_2009.jpg");
    Expect_count_message(4);
    Names listed_names;
    for (const std::string& path : window.found)
        listed_names.push_back(path.substr(folder.path().size() + 1));
    // The found list holds each path as the folder path plus the old name, still unchanged after
    // the files were renamed.
    EXPECT_EQ(window.found, Paths_of(listed_names)) << "full paths, old names kept after the run";
    // The found order is the file system's, so both sides are sorted before they are compared.
    std::sort(listed_names.begin(), listed_names.end());
    EXPECT_EQ(listed_names, (Names{".hidden_2009", "2009_2009.jpg", "photo_2009.jpg", "x2009"}));
}

// Links need a right that Windows gives few users; the Windows layer's own
// tests show that folders are left out there.
#ifndef _WIN32
TEST_F(Rename_run_test, SkipsFoldersAndLinksToFoldersButListsOtherEntries)
{
    // There is one folder, a link to it, a file, a link to the file and a dangling link. Only the
    // three entries that do not lead to a folder are renamed.
    folder.Create_folder("dir_2009");
    folder.Create_symlink("dir_2009", "link_to_dir_2009");
    folder.Create_file("file_2009");
    folder.Create_symlink("file_2009", "link_to_file_2009");
    folder.Create_symlink("nowhere", "dangling_2009");

    Run();

    EXPECT_EQ(folder.Names(),
              (Names{"dangling_2010", "dir_2009", "file_2010", "link_to_dir_2009", "link_to_file_2010"}));
    // The renamed dangling link still points to "nowhere", so the link itself was renamed and its
    // target was left alone.
    EXPECT_EQ(std::filesystem::read_symlink(folder.File_path("dangling_2010")), "nowhere");
    Expect_count_message(3);
}
#endif

TEST_F(Rename_run_test, ProcessesEventsOncePerEntryOnlyWhileListing)
{
    folder.Create_folder("sub_2009");
    for (const char* name : {"a_2009", "b", "c_2009"})
        folder.Create_file(name);

    Run();

    // Listing_order still counts ".", ".." and the sub folder, so one event per entry is expected,
    // skipped entries included.
    EXPECT_EQ(window.events_processed, static_cast<int>(Listing_order(folder.path()).size()))
        << "every entry, skipped ones included";
}

TEST_F(Rename_run_test, CollisionStopsRunAndKeepsEarlierRenames)
{
    // With search "A" and an empty replacement, both "A1" and "1A" map to "1". Whichever is listed
    // first takes "1", and the second one stops the run with already_exists.
    for (const char* name : {"A1", "1A", "A2", "A3", "A4"})
        folder.Create_file(name);
    window.search = "A";
    window.replacement = "";

    std::string message;
    try {
        Run();
    } catch (const Io_error& error) {
        EXPECT_EQ(error.code(), io_code::already_exists);
        message = error.what();
    }
    // The code's message, then which name is taken.
    EXPECT_EQ(message, "Erreur E/S 183\n«\u00a01\u00a0» existe déjà");

    const Names order = Files_in_listing_order(folder.path());
    ASSERT_EQ(window.found.size(), 5U) << "the list keeps every found path";
    // first_one is whichever of "A1" or "1A" is listed first; failing is the other one, found
    // after it.
    const auto first_one = std::find_if(window.found.begin(), window.found.end(), [&](const std::string& path) {
        return path.ends_with("A1") || path.ends_with("1A");
    });
    const auto failing = std::find_if(first_one + 1, window.found.end(), [&](const std::string& path) {
        return path.ends_with("A1") || path.ends_with("1A");
    });
    for (auto item = window.found.begin(); item != window.found.end(); ++item) {
        const std::string name = item->substr(folder.path().size() + 1);
        // Rows up to and including first_one must be gone under their old names. Every later row
        // must still exist under its old name, and from the failing row on, its content must also
        // be unchanged.
        const bool renamed = item <= first_one;
        EXPECT_EQ(std::filesystem::exists(folder.File_path(name)), !renamed) << name;
        if (item >= failing) {
            EXPECT_EQ(folder.Content(name), name) << "untouched after the failure";
        }
    }
    // "1" holds the content, and so the old name, of the row that took it first.
    EXPECT_EQ(folder.Content("1"), first_one->substr(folder.path().size() + 1));
    // A run that ends in an error posts no count message.
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Rename_run_test, ExistingTargetKeepsItsContent)
{
    folder.Create_file("photo_2009.jpg");
    folder.Create_file("photo_2010.jpg", "precious");

    EXPECT_EQ(Run_expecting_error(), io_code::already_exists);
    // When there is no taken name attached, the error's text is the bare code message.
    EXPECT_STREQ(Io_error(io_code::already_exists).what(), "Erreur E/S 183");

    EXPECT_EQ(folder.Content("photo_2010.jpg"), "precious");
    EXPECT_EQ(folder.Content("photo_2009.jpg"), "photo_2009.jpg");
}

TEST_F(Rename_run_test, NothingToDoGivesZeroAndTouchesNothing)
{
    folder.Create_file("photo_2009.jpg");
    struct Case {
        std::string directory;
        std::string search;
    };
    // The cases are a missing folder, an empty search, a search that matches nothing, and a file
    // path given as the folder. Each one lists nothing, counts zero and throws nothing.
    for (const Case& c : {Case{folder.File_path("missing"), "2009"}, Case{folder.path(), ""},
                          Case{folder.path(), "2011"}, Case{folder.File_path("photo_2009.jpg"), "2009"}}) {
        window.directory = c.directory;
        window.search = c.search;
        window.messages.clear();
        Run();
        EXPECT_TRUE(window.found.empty()) << c.directory << " / " << c.search;
        Expect_count_message(0);
    }
    EXPECT_EQ(folder.Names(), Names{"photo_2009.jpg"});
}

TEST_F(Rename_run_test, TrailingSlashInDirectoryTextIsKept)
{
    folder.Create_file("photo_2009.jpg");
    window.directory = folder.path() + separator;

    Run();

    // The folder text is kept as typed, so the found path has two separators in a row, and the
    // rename still works.
    EXPECT_EQ(window.found, Names{folder.path() + separator + separator + "photo_2009.jpg"});
    EXPECT_EQ(folder.Names(), Names{"photo_2010.jpg"});
}

TEST_F(Rename_run_test, SearchTextEditedWhileListingAppliesToLaterEntries)
{
    // The folder's own path holds "b", so only a test on the name part keeps
    // the "a" files, listed before the edit, out of the renaming.
    const std::string directory = folder.File_path("b_folder");
    std::filesystem::create_directory(directory);
    for (const char* name : {"a1", "a2", "a3", "b1", "b2", "b3"})
        testing::Write_file(directory + separator + name, name);
    window.directory = directory;
    window.search = "a";
    window.replacement = "z";
    constexpr int edit_before_event = 4;
    // on_events runs on each event. Once the fourth event has been counted, the search becomes
    // "b".
    window.on_events = [](Recording_run_window& w) {
        if (w.events_processed == edit_before_event)
            w.search = "b";
    };

    const Names raw = Listing_order(directory);
    Run();

    Names expected_found;
    Names expected_after;
    for (std::size_t index = 0; index < raw.size(); ++index) {
        const std::string& name = raw[index];
        if (name == "." || name == "..")
            continue;
        // The raw indexes include "." and "..". Entries at raw indexes 0 to 2 are tested against
        // "a"; from index 3 on, the test uses "b". For example, index 2 gives 2 + 1 = 3, which is
        // below 4, so 'a'.
        const char letter = static_cast<int>(index) + 1 < edit_before_event ? 'a' : 'b';
        if (name[0] == letter)
            expected_found.push_back(directory + separator + name);
    }
    // When the renaming pass runs, the rule is the final "b" to "z". So only the 'b' rows that
    // were found are counted.
    const auto b_count = std::count_if(expected_found.begin(), expected_found.end(),
                                       [&](const std::string& path) { return path[directory.size() + 1] == 'b'; });
    EXPECT_EQ(window.found, expected_found);
    Expect_count_message(static_cast<int>(b_count));
    EXPECT_EQ(std::filesystem::exists(directory + separator + "a1"), true) << "no 'a' file is renamed";
}

TEST_F(Rename_run_test, SearchTextEmptiedWhileListingRenamesNothing)
{
    // An empty search matches no name: the rows listed before the edit keep
    // their names, rather than getting the replacement put in front.
    for (const char* name : {"a1", "a2", "a3"})
        folder.Create_file(name);
    window.search = "a";
    window.replacement = "z";
    window.on_events = [](Recording_run_window& w) {
        // The search is cleared once the first row is found. The following entries match nothing,
        // and that first row is not renamed either.
        if (!w.found.empty())
            w.search.clear();
    };

    Run();

    EXPECT_EQ(window.found.size(), 1u);
    Expect_count_message(0);
    EXPECT_EQ(folder.Names(), (Names{"a1", "a2", "a3"}));
}

TEST_F(Rename_run_test, DirectoryTextIsReadOnceWhenListingStarts)
{
    for (const char* name : {"a_2009", "b_2009", "c_2009"})
        folder.Create_file(name);
    // Changing the folder text on every event has no effect: every found path still starts with
    // the fixture folder, and each file is renamed there.
    window.on_events = [](Recording_run_window& w) { w.directory = "/elsewhere"; };

    Run();

    for (const std::string& path : window.found)
        EXPECT_TRUE(path.starts_with(folder.path() + separator)) << path;
    EXPECT_EQ(folder.Names(), (Names{"a_2010", "b_2010", "c_2010"}));
}

TEST_F(Rename_run_test, StopWhileListingEndsRunBeforeAnyRename)
{
    for (const char* name : {"a_2009", "b_2009", "c_2009"})
        folder.Create_file(name);
    // The stop comes during the listing pass, so no file is renamed, no count is posted and
    // nothing can be undone.
    window.on_events = [](Recording_run_window& w) { w.stop = w.events_processed == 3; };

    Run();

    EXPECT_EQ(folder.Names(), (Names{"a_2009", "b_2009", "c_2009"}));
    Expect_count_message(0);
    EXPECT_FALSE(record.Can_undo());
}

TEST_F(Rename_run_test, RenamingPassShowsProgressBeforeEachFileAndDispatchesNoEvents)
{
    for (int index = 0; index < 8; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    std::vector<std::size_t> rows_done_seen;
    // The progress callback checks the disk on each call. Rows below rows_done must exist under
    // their new name, and the other rows must not yet.
    window.on_progress = [&](Recording_run_window& w, const Run_record& r) {
        rows_done_seen.push_back(r.rows_done);
        // What the progress shows is what is on disk.
        for (std::size_t row = 0; row < w.found.size(); ++row) {
            const std::string name(w.Found_name(row));
            const bool renamed = row < r.rows_done;
            // New_name is dereferenced without a check, because every one of these names contains
            // "2009".
            EXPECT_EQ(std::filesystem::exists(folder.File_path(*Rename_rule("2009", "2010").New_name(name))), renamed);
        }
    };

    Run();

    EXPECT_EQ(window.events_processed, static_cast<int>(Listing_order(folder.path()).size()))
        << "events are dispatched while listing only";
    // There are nine values for eight files: one before each rename, plus one after the last.
    EXPECT_EQ(rows_done_seen, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(window.listing_done);
    Expect_count_message(8);
}

TEST_F(Rename_run_test, StopWhileRenamingStopsBeforeNextFileAndCountsRenamed)
{
    for (int index = 0; index < 6; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    // The stop is raised when the progress shows two rows done, so the third file is never
    // renamed.
    window.on_progress = [](Recording_run_window& w, const Run_record& r) { w.stop = r.rows_done == 2; };

    Run();

    Expect_count_message(2);
    for (std::size_t row = 0; row < window.found.size(); ++row) {
        const std::string name(window.Found_name(row));
        // Rows 0 and 1 are gone under their old names; rows from 2 on still have them.
        EXPECT_EQ(std::filesystem::exists(folder.File_path(name)), row >= 2) << name;
    }
    EXPECT_EQ(record.renamed_files, 2U);
    EXPECT_EQ(record.rows_done, 2U);
}

using Renaming_place_test = testing::Run_fixture<testing::Hooked_file_system>;

using testing::Current_directory;

TEST_F(Renaming_place_test, RelativePathRenamesInListedFolderWhenCurrentDirectoryChanges)
{
    for (const char* side : {"listed", "other"}) {
        folder.Create_folder(side);
        folder.Create_folder(std::string(side) + "/sub");
        testing::Write_file(folder.File_path(std::string(side) + "/sub/a_2009"), side);
    }
    // "sub" is resolved against "listed" when the listing starts. The hook then moves the current
    // directory to "other", which has its own "sub/a_2009".
    const Current_directory inside(folder.File_path("listed"));
    window.directory = "sub";
    file_system.on_listing_end = [&] { std::filesystem::current_path(folder.File_path("other")); };

    Run();

    EXPECT_EQ(folder.Content("listed/sub/a_2010"), "listed");
    EXPECT_EQ(folder.Content("other/sub/a_2009"), "other") << "the other folder is untouched";
    // The found row keeps the relative text as typed, not a resolved absolute path.
    EXPECT_EQ(window.found, Names{"sub" + separator + "a_2009"}) << "the list shows the path as typed";
}

// On Windows the listed folder cannot be renamed while the run holds it (the
// Windows layer's tests show it).
#ifndef _WIN32
TEST_F(Renaming_place_test, FolderSwappedForLinkBetweenPassesRenamesInListedFolder)
{
    folder.Create_folder("listed");
    folder.Create_folder("other");
    testing::Write_file(folder.File_path("listed/a_2009"), "listed");
    testing::Write_file(folder.File_path("other/a_2009"), "other");
    window.directory = folder.File_path("listed");
    // The listed folder is moved aside and a link to "other" takes its path. The rename still
    // happens in the folder that was listed, now at "listed.orig".
    file_system.on_listing_end = [&] {
        std::filesystem::rename(folder.File_path("listed"), folder.File_path("listed.orig"));
        std::filesystem::create_directory_symlink(folder.File_path("other"), folder.File_path("listed"));
    };

    Run();

    EXPECT_EQ(folder.Content("listed.orig/a_2010"), "listed");
    EXPECT_EQ(folder.Content("other/a_2009"), "other") << "the folder behind the link is untouched";
    Expect_count_message(1);
}
#endif

TEST_F(Rename_run_test, ReplacementEqualToSearchCountsAndChangesNothing)
{
    folder.Create_file("photo_2009.jpg");
    // The new name equals the old one, so nothing changes on disk, but the row still counts as
    // renamed.
    window.replacement = "2009";

    Run();

    EXPECT_EQ(folder.Names(), Names{"photo_2009.jpg"});
    Expect_count_message(1);
}

struct Bad_name_case {
    std::string name;
    std::string search;
    std::string replacement;
};

class Bad_new_name : public Rename_run_test, public ::testing::WithParamInterface<Bad_name_case> {};

// Each case yields a new name that cannot be a plain name in the folder. "a_x" becomes "a/x";
// others become "../x", "sub/x", the empty name, ".", ".." or a name holding a NUL. The run must
// refuse it before any rename.
TEST_P(Bad_new_name, IsRefusedAsInvalidBeforeTouchingFile)
{
    const Bad_name_case& c = GetParam();
    folder.Create_folder("sub");
    folder.Create_file(c.name);
    window.search = c.search;
    window.replacement = c.replacement;

    EXPECT_EQ(Run_expecting_error(), io_code::invalid_file_name);
    // Only the file is listed, never the "sub" folder, so the failed row is 0.
    EXPECT_EQ(window.failed_rows, std::vector<std::size_t>{0}) << "the window points at the file";

    Names expected{c.name, "sub"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
    // "sub" stays empty, so no case moved the file into it.
    EXPECT_TRUE(std::filesystem::is_empty(folder.File_path("sub")));
}

INSTANTIATE_TEST_SUITE_P(Cases, Bad_new_name,
                         ::testing::Values(Bad_name_case{"a_x", "_", "/"}, Bad_name_case{"x", "x", "../x"},
                                           Bad_name_case{"x", "x", "sub/x"}, Bad_name_case{"x", "x", ""},
                                           Bad_name_case{".x", "x", ""}, Bad_name_case{"..x", "x", ""},
                                           Bad_name_case{"x", "x", std::string("a\0b", 3)}));

struct Option_run_case {
    const char* label;
    Rule_options options;
    std::string search;
    std::string replacement;
    Names renamed;  // the folder's names after the run, sorted
};

// The same folder, the same texts but for the options: each option changes
// what the run renames, and the count says so.
const Names option_folder = {"IMG_1_img.jpg", "img_2.jpg", "notes.txt"};
// Traced with the same three files: with no options, only the lowercase "img" matches, so
// "IMG_1_img.jpg" becomes "IMG_1_photo.jpg". With every occurrence, "_" becomes "-" everywhere.
// With any case, "IMG" is also hit, giving "p_1_p.jpg", or "p_1_img.jpg" when only the first is
// replaced. The expression swaps the stem and the extension.
const Option_run_case option_run_cases[] = {
    {"none", {}, "img", "photo", {"IMG_1_photo.jpg", "notes.txt", "photo_2.jpg"}},
    {"every occurrence", {.every_occurrence = true}, "_", "-", {"IMG-1-img.jpg", "img-2.jpg", "notes.txt"}},
    {"every occurrence, any case",
     {.every_occurrence = true, .ignore_case = true},
     "img",
     "p",
     {"notes.txt", "p_1_p.jpg", "p_2.jpg"}},
    {"ignore case", {.ignore_case = true}, "img", "p", {"notes.txt", "p_1_img.jpg", "p_2.jpg"}},
    {"regular expression",
     {.regular_expression = true},
     R"(^(\w+)\.(jpg|txt)$)",
     "$2.$1",
     {"jpg.IMG_1_img", "jpg.img_2", "txt.notes"}},
};

class Option_run : public ::testing::TestWithParam<Option_run_case> {};

TEST_P(Option_run, ChangesWhatTheRunRenames)
{
    const Option_run_case& c = GetParam();
    // This test builds its own folder, window, file system and record, and calls Run_rename
    // directly instead of going through the fixture.
    Temp_directory folder;
    for (const std::string& name : option_folder)
        folder.Create_file(name);
    Recording_run_window window;
    window.directory = folder.path();
    window.search = c.search;
    window.replacement = c.replacement;
    window.options = c.options;
    Native_file_system file_system;
    Run_record record;
    Run_rename(window, file_system, record);
    Names names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.renamed) << c.label;
    // The record keeps the options that the run used, so that an undo applies the same rule.
    EXPECT_EQ(record.rule.Options(), c.options) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Options, Option_run, ::testing::ValuesIn(option_run_cases));

// Refused when "Lancer" is pressed: nothing listed, nothing renamed, and
// the message says where the text is wrong.
TEST_F(Rename_run_test, ExpressionThatDoesNotCompileIsRefusedBeforeListing)
{
    folder.Create_file("a_2009");
    // A stale row is set first, to show that a refused run still clears the list.
    window.found = {"left from before"};
    // The unbalanced group "(20" cannot compile as an expression.
    window.search = "(20";
    window.options.regular_expression = true;
    EXPECT_THROW(Run(), Rule_error);
    EXPECT_TRUE(window.found.empty());
    EXPECT_EQ(window.events_processed, 0) << "the folder was read";
    EXPECT_EQ(folder.Names(), (Names{"a_2009"}));
    // The text is at fault before any folder is looked for.
    window.directory = folder.File_path("missing");
    EXPECT_THROW(Run(), Rule_error);
}

// A pattern whose matching runs away stops the run at the first name it
// runs away on, pointed at, before anything is renamed.
TEST_F(Rename_run_test, RunawayPatternStopsTheRunAtThatFile)
{
    const std::string runaway = std::string(100, 'a') + "!";
    folder.Create_file("aa");
    folder.Create_file(runaway);
    // The nested quantifier on 100 "a"s followed by "!" makes backtracking grow without bound.
    // "aa" is settled quickly.
    window.search = "(a+)+$";
    window.options.regular_expression = true;
    EXPECT_EQ(Run_expecting_error(), io_code::match_limit_reached);
    ASSERT_FALSE(window.found.empty());
    // The runaway name is the last row found and the one marked as failed, so the listing ended
    // there.
    EXPECT_EQ(window.failed_rows, (std::vector<std::size_t>{window.found.size() - 1}));
    EXPECT_EQ(Name_part(window.found.back(), native_path_style), runaway);
    EXPECT_TRUE(window.listing_done);
    Names names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"aa", runaway}));
}

// An option ticked while the list is being made applies to the entries
// examined after it, as an edit of the search text does.
TEST_F(Rename_run_test, OptionTickedWhileListingAppliesToLaterEntries)
{
    folder.Create_file("X_2009");
    // "X_2009" does not contain "x_" when case counts. After the option is ticked on the first
    // event, it matches and becomes "y_2009".
    window.search = "x_";
    window.replacement = "y_";
    window.on_events = [](Recording_run_window& w) { w.options.ignore_case = true; };
    Run();
    EXPECT_EQ(folder.Names(), (Names{"y_2009"}));
}

}  // namespace
}  // namespace quillot
