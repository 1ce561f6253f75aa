// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/file_identity.h"
#include "support/hooked_file_system.h"
#include "support/run_fixture.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace quillot {
namespace {

using testing::Temp_directory;
using Names = std::vector<std::string>;

// Each file's content is its first name, so a folder given back must hold
// the same names with the same contents.
std::vector<std::pair<std::string, std::string>> Names_and_contents(const Temp_directory& folder)
{
    std::vector<std::pair<std::string, std::string>> result;
    for (const std::string& name : folder.Names())
        result.emplace_back(name, folder.Content(name));
    return result;
}

struct Undo_case {
    const char* label;
    Names files;
    std::string search;
    std::string replacement;
    int run_error;  // 0 when the run completes
    // What happens between the run and the undo; the codes of the files the
    // undo then cannot give back, first row first; what the user does before
    // undoing again.
    std::function<void(const Temp_directory&)> meanwhile = [](const Temp_directory&) {};
    std::vector<int> skipped_codes = {};
    std::function<void(const Temp_directory&)> before_retrying = [](const Temp_directory&) {};
};

class Undo_test : public testing::Run_fixture<>, public ::testing::WithParamInterface<Undo_case> {};

TEST_P(Undo_test, GivesBackEveryFileItCanAndRetriesTheOthers)
{
    const Undo_case& c = GetParam();
    for (const std::string& name : c.files)
        folder.Create_file(name);
    const auto before = Names_and_contents(folder);
    window.search = c.search;
    window.replacement = c.replacement;
    if (c.run_error)
        EXPECT_EQ(Run_expecting_error(), c.run_error);
    else
        Run();
    ASSERT_TRUE(record.Can_undo());
    const std::size_t renamed = record.renamed_files;
    c.meanwhile(folder);
    const auto after_meanwhile = Names_and_contents(folder);
    window.messages.clear();

    Undo();

    const std::size_t skipped = c.skipped_codes.size();
    std::string expected = std::string(ui_text::undo_message_text) + std::to_string(renamed - skipped);
    if (skipped == 1)
        expected += "\n1 fichier n'a pas pu l'être (marqué d'une croix)";
    if (skipped > 1)
        expected += "\n" + std::to_string(skipped) + " fichiers n'ont pas pu l'être (marqués d'une croix)";
    ASSERT_EQ(window.messages.size(), 1U);
    EXPECT_EQ(window.messages[0].first, expected);
    EXPECT_EQ(record.rows_done, 0U);
    EXPECT_EQ(record.renamed_files, skipped);
    std::vector<int> codes;
    for (const Undo_failure& failure : record.undo_failures) {
        codes.push_back(failure.code);
        EXPECT_TRUE(Changes_name(failure.row, window.Found_name(failure.row), record));
    }
    // In listing order, which is the file system's.
    std::sort(codes.begin(), codes.end());
    std::vector<int> expected_codes = c.skipped_codes;
    std::sort(expected_codes.begin(), expected_codes.end());
    EXPECT_EQ(codes, expected_codes);
    for (const auto& [name, content] : after_meanwhile) {
        if (content.find("meanwhile") != std::string::npos) {
            EXPECT_EQ(folder.Content(name), content) << "nothing is replaced";
        }
    }

    if (skipped == 0) {
        EXPECT_EQ(Names_and_contents(folder), before);
        EXPECT_FALSE(record.Can_undo());
        return;
    }
    c.before_retrying(folder);
    window.messages.clear();
    Undo();
    EXPECT_EQ(window.messages.at(0).first, std::string(ui_text::undo_message_text) + std::to_string(skipped));
    EXPECT_EQ(Names_and_contents(folder), before);
    EXPECT_FALSE(record.Can_undo());
    EXPECT_TRUE(record.undo_failures.empty());
}

void Move_away(const Temp_directory& f, const std::string& name)
{
    std::filesystem::rename(f.File_path(name), f.path() + "-" + name);
}
void Move_back(const Temp_directory& f, const std::string& name)
{
    std::filesystem::rename(f.path() + "-" + name, f.File_path(name));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Undo_test,
    ::testing::Values(Undo_case{"full_run", {"a_2009", "b_2009", "c", ".d_2009"}, "2009", "2010", 0},
                      Undo_case{"stopped_by_collision", {"A1", "1A", "A2", "A3"}, "A", "", io_code::already_exists},
                      Undo_case{"file_moved_away_since",
                                {"a_2009", "b_2009", "c_2009"},
                                "2009",
                                "2010",
                                0,
                                [](const Temp_directory& f) { Move_away(f, "b_2010"); },
                                {io_code::file_not_found},
                                [](const Temp_directory& f) { Move_back(f, "b_2010"); }},
                      Undo_case{"old_name_taken_since",
                                {"a_2009", "b_2009", "c_2009"},
                                "2009",
                                "2010",
                                0,
                                [](const Temp_directory& f) { f.Create_file("b_2009", "made meanwhile"); },
                                {io_code::already_exists},
                                [](const Temp_directory& f) { std::filesystem::remove(f.File_path("b_2009")); }},
                      Undo_case{"three_blocked_among_twenty",
                                [] {
                                    Names names;
                                    for (int index = 10; index < 30; ++index)
                                        names.push_back("f" + std::to_string(index) + "_2009");
                                    return names;
                                }(),
                                "2009",
                                "2010",
                                0,
                                [](const Temp_directory& f) {
                                    Move_away(f, "f12_2010");
                                    f.Create_file("f17_2009", "made meanwhile");
                                    Move_away(f, "f25_2010");
                                },
                                {io_code::file_not_found, io_code::already_exists, io_code::file_not_found},
                                [](const Temp_directory& f) {
                                    Move_back(f, "f12_2010");
                                    std::filesystem::remove(f.File_path("f17_2009"));
                                    Move_back(f, "f25_2010");
                                }}),
    [](const auto& info) { return std::string(info.param.label); });

using Undo_order_test = testing::Run_fixture<>;

// In one run "ab" -> "b" can come before "aab" -> "ab" (search "a", empty
// replacement, in that listing order): only the reverse order takes both back.
TEST_F(Undo_order_test, ChainIsTakenBackLastFirst)
{
    folder.Create_file("b", "ab");
    folder.Create_file("ab", "aab");
    window.found = {folder.File_path("ab"), folder.File_path("aab")};
    record.folder_path = folder.path() + native_path_style.separator;
    record.folder = file_system.Open_folder_at(record.folder_path)->Identity();
    record.rule = Rename_rule("a", "");
    record.rows_done = 2;
    record.renamed_files = 2;

    Undo();

    EXPECT_EQ(folder.Names(), (Names{"aab", "ab"}));
    EXPECT_EQ(folder.Content("aab"), "aab");
    EXPECT_EQ(folder.Content("ab"), "ab");
    Expect_message(ui_text::undo_message_text, 2);
}

// A killed run may have renamed any row past its last progress line; one
// whose new name the rule cannot make (here far too long) was never renamed
// by it, and the undo passes over it to give back the others.
TEST_F(Undo_order_test, RowTheRuleCannotNameDoesNotEndTheUndoOfAKilledRun)
{
    const std::string long_name(230, 'a');
    Names listed = {"xa_1", long_name, "xa_2", "xa_3"};
    record.rule = Rename_rule("a", std::string(20, 'b'), Rule_options{.every_occurrence = true});
    for (const std::string& name : listed) {
        const bool reached = name != "xa_3";  // the kill came before it
        folder.Create_file(reached && name != long_name ? *record.rule.New_name(name) : name, name);
        window.found.push_back(folder.File_path(name));
    }
    record.folder_path = folder.path() + native_path_style.separator;
    record.folder = file_system.Open_folder_at(record.folder_path)->Identity();
    record.rows_maybe_done = listed.size();  // killed before its first progress line

    ASSERT_NO_THROW(Undo());

    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(folder.Names(), listed);
    for (const std::string& name : listed)
        EXPECT_EQ(folder.Content(name), name);
    Expect_message(ui_text::undo_message_text, 2);
}

TEST_F(Undo_order_test, StopTakesBackFromTheEndAndLeavesTheRestUndoable)
{
    for (const char* name : {"a_2009", "b_2009", "c_2009", "d_2009"})
        folder.Create_file(name);
    Run();
    window.on_progress = [](testing::Recording_run_window& w, const Run_record& r) { w.stop = r.rows_done == 2; };

    Undo();

    Expect_message(ui_text::undo_message_text, 2);
    EXPECT_EQ(record.renamed_files, 2U);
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
    std::filesystem::rename(listed, folder.File_path("photos.moved"));
    std::filesystem::create_directory(listed);
    testing::Write_file(listed + "/a_2010", "another folder's file");

    EXPECT_THROW(Undo(), Folder_changed_error);

    EXPECT_EQ(folder.Content("photos/a_2010"), "another folder's file");
    EXPECT_EQ(folder.Content("photos.moved/a_2010"), "a");
    EXPECT_TRUE(record.Can_undo()) << "the run can still be taken back once the folder is back";
    std::filesystem::remove_all(listed);
    std::filesystem::rename(folder.File_path("photos.moved"), listed);
    Undo();
    EXPECT_EQ(folder.Content("photos/a_2009"), "a");
}

// A file system that makes its numbers up (FUSE exFAT once the kernel has
// dropped its cached inodes): each opening of a folder shows it under a new
// number.
class Renumbering_file_system : public Native_file_system {
public:
    std::unique_ptr<Open_folder> Open_folder_at(const std::string& folder_path) override
    {
        auto folder = Native_file_system::Open_folder_at(folder_path);
        if (!folder)
            return nullptr;
        return std::make_unique<Renumbered_folder>(std::move(folder), ++openings_);
    }

private:
    class Renumbered_folder : public Open_folder {
    public:
        Renumbered_folder(std::unique_ptr<Open_folder> inner, std::uint64_t number)
            : inner_(std::move(inner)),
              number_(number)
        {}
        bool Next(Directory_entry& entry) override { return inner_->Next(entry); }
        void Rename(std::string_view old_name, std::string_view new_name) override
        {
            inner_->Rename(old_name, new_name);
        }
        Folder_identity Identity() const override { return {inner_->Identity().device, number_}; }
        bool Has_stable_identity() const override { return false; }
        bool Holds(std::string_view name) const override { return inner_->Holds(name); }
        std::string Full_path() const override { return inner_->Full_path(); }

    private:
        std::unique_ptr<Open_folder> inner_;
        std::uint64_t number_;
    };

    std::uint64_t openings_ = 0;
};

using Undo_on_made_up_numbers_test = testing::Run_fixture<Renumbering_file_system>;

// The same folder is known by the renamed files it holds; another folder made
// at its path holds none of them and is refused.
TEST_F(Undo_on_made_up_numbers_test, SameFolderIsKnownByItsFilesAndAnotherIsRefused)
{
    const std::string listed = folder.File_path("photos");
    std::filesystem::create_directory(listed);
    for (const char* name : {"a_2009", "b_2009", "c_2009"})
        testing::Write_file(listed + "/" + name, name);
    window.directory = listed;
    Run();
    std::filesystem::rename(listed, folder.File_path("photos.moved"));
    std::filesystem::create_directory(listed);
    testing::Write_file(listed + "/b_2010", "another folder's file");

    EXPECT_THROW(Undo(), Folder_changed_error);
    EXPECT_EQ(folder.Content("photos/b_2010"), "another folder's file");

    std::filesystem::remove_all(listed);
    std::filesystem::rename(folder.File_path("photos.moved"), listed);
    // One of the renamed files gone meanwhile: still the same folder.
    std::filesystem::remove(listed + "/a_2010");
    Undo();
    EXPECT_EQ(folder.Content("photos/b_2009"), "b_2009");
    EXPECT_EQ(folder.Content("photos/c_2009"), "c_2009");
    EXPECT_EQ(record.undo_failures.size(), 1U);
}

// A run killed at a tenth of its rows, its record behind it, then the
// kernel forgot the folder: its sample is judged by the rows the run may
// have reached, not by the nine tenths it never did.
TEST_F(Undo_on_made_up_numbers_test, RunKilledEarlyIsKnownByTheRowsItReached)
{
    for (int index = 0; index < 100; ++index)
        folder.Create_file("f" + std::to_string(100 + index) + "_2009");
    const auto before = Names_and_contents(folder);
    Run();
    // Rows past the tenth were never reached, those past the fifth never said.
    for (std::size_t row = 10; row < window.found.size(); ++row) {
        const std::string name(window.Found_name(row));
        std::filesystem::rename(folder.File_path(*record.rule.New_name(name)), folder.File_path(name));
    }
    record.rows_done = 5;
    record.renamed_files = 5;
    record.rows_maybe_done = window.found.size();

    ASSERT_NO_THROW(Undo());

    EXPECT_EQ(Names_and_contents(folder), before);
}

// A file system that gives a freed number to the next file made (ext4 does,
// often): under a run's new name stands a file with the listed file's
// number, born after the listing. Only the birth time tells it apart.
class Numbers_given_again_file_system : public Native_file_system {
public:
    std::set<std::string> born_later;

    std::unique_ptr<Open_folder> Open_folder_at(const std::string& folder_path) override
    {
        auto folder = Native_file_system::Open_folder_at(folder_path);
        return folder ? std::make_unique<Folder>(std::move(folder), born_later) : nullptr;
    }

private:
    class Folder : public Open_folder {
    public:
        Folder(std::unique_ptr<Open_folder> inner, const std::set<std::string>& born_later)
            : inner_(std::move(inner)),
              born_later_(born_later)
        {}
        bool Next(Directory_entry& entry) override { return inner_->Next(entry); }
        void Rename(std::string_view old_name, std::string_view new_name) override
        {
            inner_->Rename(old_name, new_name);
        }
        Folder_identity Identity() const override { return inner_->Identity(); }
        bool Holds(std::string_view name) const override { return inner_->Holds(name); }
        std::string Full_path() const override { return inner_->Full_path(); }
        std::optional<File_identity> Identity_of(std::string_view name) const override
        {
            if (!inner_->Holds(name))
                return std::nullopt;
            const std::int64_t hour = std::int64_t{3600} * 1'000'000'000;
            const std::int64_t now = std::int64_t{std::time(nullptr)} * 1'000'000'000;
            return File_identity{7, 0, born_later_.contains(std::string(name)) ? now + hour : now - hour};
        }
        std::optional<File_identity> Identity_of_listed(const Directory_entry&) const override
        {
            return File_identity{7, 0, 0};
        }

    private:
        std::unique_ptr<Open_folder> inner_;
        const std::set<std::string>& born_later_;
    };
};

using Undo_with_numbers_given_again_test = testing::Run_fixture<Numbers_given_again_file_system>;

TEST_F(Undo_with_numbers_given_again_test, FileBornAfterTheListingIsNotGivenBack)
{
    folder.Create_file("a_2009");
    folder.Create_file("b_2009");
    Run();
    std::filesystem::remove(folder.File_path("b_2010"));
    folder.Create_file("b_2010", "the user's own");
    file_system.born_later.insert("b_2010");

    Undo();

    EXPECT_EQ(folder.Names(), (Names{"a_2009", "b_2010"}));
    EXPECT_EQ(folder.Content("b_2010"), "the user's own");
    ASSERT_EQ(record.undo_failures.size(), 1U);
    EXPECT_EQ(record.undo_failures[0].code, io_code::not_the_renamed_file);
}

TEST_F(Undo_order_test, NewRunReplacesWhatCanBeUndone)
{
    folder.Create_file("a_2009");
    Run();
    ASSERT_TRUE(record.Can_undo());
    window.search = "nothing matches";
    Run();
    EXPECT_FALSE(record.Can_undo());
}

// A name the file system refuses to give back is skipped like the others;
// a stop during the retry keeps the rows not yet tried for the next one.
class Undo_retry_test : public testing::Run_fixture<testing::Hooked_file_system> {
protected:
    void SetUp() override
    {
        for (const char* name : {"a_2009", "b_2009", "c_2009", "d_2009"})
            folder.Create_file(name);
        Run();
        file_system.before_rename = [this](int, std::string_view, std::string_view old_name) {
            if (refused.count(std::string(old_name)))
                throw Io_error(io_code::access_denied);
        };
    }
    std::set<std::string> refused;
};

TEST_F(Undo_retry_test, RefusedNamesAreSkippedThenRetriedUntilAllAreBack)
{
    refused = {"a_2009", "c_2009", "d_2009"};
    Undo();
    ASSERT_EQ(record.undo_failures.size(), 3U);
    for (const Undo_failure& failure : record.undo_failures)
        EXPECT_EQ(failure.code, io_code::access_denied);
    EXPECT_EQ(folder.Names(), (Names{"a_2010", "b_2009", "c_2010", "d_2010"}));

    // Stopped after the first retried row: the two left stay for later.
    refused.clear();
    window.on_progress = [](testing::Recording_run_window& w, const Run_record& r) { w.stop = r.renamed_files == 2; };
    Undo();
    EXPECT_EQ(record.undo_failures.size(), 2U);
    EXPECT_EQ(record.renamed_files, 2U);
    EXPECT_EQ(window.messages.back().first,
              std::string(ui_text::undo_message_text) + "1\n2 fichiers n'ont pas pu l'être (marqués d'une croix)");

    window.on_progress = nullptr;
    window.stop = false;
    Undo();
    EXPECT_EQ(folder.Names(), (Names{"a_2009", "b_2009", "c_2009", "d_2009"}));
    EXPECT_FALSE(record.Can_undo());
    EXPECT_EQ(window.messages.back().first, std::string(ui_text::undo_message_text) + "2");
}

// Where numbers are made up, the print taken by the run (the kernel's time,
// to the nanosecond) and the one taken once the kernel forgot the file (the
// driver's, rounded to FAT's two seconds its own way) may be a step apart:
// one step either way is the same file; two are not, nor is another size,
// whatever the time; a file told by its number takes no step.
TEST(File_print_test, ATwoSecondStepOfTheTimeIsTheSameFileAndNothingElse)
{
    constexpr std::int64_t seconds = 1'700'000'001;
    constexpr std::uint64_t size = 60'000;
    const std::uint32_t print = Fingerprint_of({0, Proof_of(seconds, size), 0});
    // Records written before the time and the size were kept apart.
    const std::uint32_t earlier_print = Fingerprint_of({0, (seconds / 2) * 31 + size, 0});
    struct Case {
        const char* label;
        std::int64_t seconds;
        std::uint64_t size;
        bool same_file;
    };
    for (const Case& c : {
             Case{"as listed", seconds, size, true},
             Case{"a step later", seconds + 2, size, true},
             Case{"a step earlier", seconds - 2, size, true},
             Case{"two steps later", seconds + 4, size, false},
             Case{"a byte larger", seconds, size + 1, false},
             Case{"31 bytes larger, a step earlier", seconds - 2, size + 31, false},
             Case{"31 bytes smaller, a step later", seconds + 2, size - 31, false},
             Case{"an hour newer, 55,800 bytes smaller", seconds + 3600, size - 55'800, false},
         }) {
        const File_identity now{0, Proof_of(c.seconds, c.size), 0};
        EXPECT_EQ(Is_print_of(print, now), c.same_file) << c.label;
    }
    EXPECT_TRUE(Is_print_of(earlier_print, {0, Proof_of(seconds, size), 0}));
    EXPECT_TRUE(Is_print_of(earlier_print, {0, Proof_of(seconds + 2, size), 0}));
    EXPECT_FALSE(Is_print_of(earlier_print, {0, Proof_of(seconds, size + 1), 0}));
    const File_identity numbered{77, 31, 0};
    EXPECT_FALSE(Is_print_of(Fingerprint_of(numbered), {77, 62, 0}));
}

}  // namespace
}  // namespace quillot
