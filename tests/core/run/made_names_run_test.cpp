// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/history/history_undo.h"
#include "rename_core/history/run_history.h"
#include "rename_core/preview/folder_listing.h"
#include "rename_core/preview/preview.h"
#include "rename_core/rule/wall_clock.h"
#include "rename_core/system/state_folder.h"
#include "support/exif_pictures.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>

namespace quillot {
namespace {

using testing::Recording_run_window;
using testing::Temp_directory;
using Names = std::vector<std::string>;

const std::atomic<bool> not_cancelled{false};

// A run of a made-name rule, recorded in a history of the test's own.
class Made_names_run_test : public testing::Recorded_run_fixture<> {
protected:
    void Aim(std::string search, std::string replacement, Rule_options options)
    {
        window.search = std::move(search);
        window.replacement = std::move(replacement);
        window.options = options;
    }

    void Run_recorded()
    {
        Run_history history = Restarted_history();
        Run_rename(window, file_system, record, &history);
    }

    void Set_modified(const std::string& name, std::int64_t seconds)
    {
        std::filesystem::last_write_time(
            folder.File_path(name),
            std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds))));
    }
};

// Numbered in the order a file manager shows them, whatever the order the
// folder lists them in; taken back exactly after a restart.
TEST_F(Made_names_run_test, CounterNumbersInNaturalOrderAndIsTakenBackAfterARestart)
{
    const Names names = {"IMG_10.jpg", "img_1.JPG", "IMG_2.jpg", "notes.txt"};
    for (const std::string& name : names)
        folder.Create_file(name);
    // An empty search finds every file's stem: the text file is numbered
    // too, after the pictures.
    Aim("", "Vacances_{n:001}", {.fields = true, .part = Name_part::stem});
    Run_recorded();
    EXPECT_EQ(folder.Names(), (Names{"Vacances_001.JPG", "Vacances_002.jpg", "Vacances_003.jpg", "Vacances_004.txt"}));
    EXPECT_EQ(folder.Content("Vacances_001.JPG"), "img_1.JPG");
    EXPECT_EQ(folder.Content("Vacances_003.jpg"), "IMG_10.jpg");

    Undo_after_restart();
    EXPECT_EQ(folder.Names(), (Names{"IMG_10.jpg", "IMG_2.jpg", "img_1.JPG", "notes.txt"}));
    const History_entry entry = Restarted_history().Entries().at(0);
    EXPECT_EQ(entry.taken_back, History_entry::Taken_back::whole);
}

// The date a field took is the record's: a file whose time changed since
// the run is still found under the name the run gave it.
TEST_F(Made_names_run_test, DateFieldIsTakenBackAfterTheFilesTimeChanged)
{
    folder.Create_file("a.txt");
    folder.Create_file("b.txt");
    const std::int64_t may_first = 1682951530;
    Set_modified("a.txt", may_first);
    Set_modified("b.txt", may_first + 86400);
    Aim("", "{date:%Y%m%d}_{name}", {.fields = true, .part = Name_part::stem});
    Run_recorded();
    const std::string a_day = Formatted_date(Local_wall_clock(may_first), "%Y%m%d");
    const std::string b_day = Formatted_date(Local_wall_clock(may_first + 86400), "%Y%m%d");
    EXPECT_EQ(folder.Names(), (Names{a_day + "_a.txt", b_day + "_b.txt"}));

    Set_modified(a_day + "_a.txt", may_first + 10 * 86400);
    Undo_after_restart();
    EXPECT_EQ(folder.Names(), (Names{"a.txt", "b.txt"}));
}

// The date taken that named a photo is the record's: taken back after a
// restart, whatever the file's own times say.
TEST_F(Made_names_run_test, DateTakenRunIsTakenBackAfterARestart)
{
    folder.Create_file("DSC0042.JPG", testing::Jpeg_with_exif({{0x9003, "2023:05:01 14:32:10"}}));
    Aim("", "{taken:%Y-%m-%d %H.%M.%S}", {.fields = true, .part = Name_part::stem});
    Run_recorded();
    ASSERT_EQ(folder.Names(), Names{"2023-05-01 14.32.10.JPG"});
    Undo_after_restart();
    EXPECT_EQ(folder.Names(), Names{"DSC0042.JPG"});
}

// A photo without a date taken stops the run there with its reason; those
// before it keep their new names, the preview says the same first.
TEST_F(Made_names_run_test, PhotoWithoutDateTakenStopsTheRunWithItsReason)
{
    folder.Create_file("a.jpg", testing::Jpeg_with_exif({{0x9003, "2023:05:01 14:32:10"}}));
    folder.Create_file("b.jpg", testing::Jpeg_without_exif());
    folder.Create_file("c.jpg", testing::Jpeg_with_exif({{0x9003, "2024:01:02 03:04:05"}}));
    Aim("", "{taken:%Y-%m-%d %H.%M.%S}", {.fields = true, .part = Name_part::stem});

    const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, folder.path(), not_cancelled);
    ASSERT_TRUE(listing);
    const Rename_rule rule(window.search, window.replacement, window.options);
    const auto facts = Facts_of_listing(*listing, rule, file_system, not_cancelled);
    ASSERT_TRUE(facts);
    const std::optional<Preview> preview = Make_preview(*listing, rule, file_system, not_cancelled, &*facts);
    ASSERT_TRUE(preview && preview->failed_row);
    EXPECT_EQ(preview->failure_code, io_code::no_date_taken);
    EXPECT_EQ(listing->Name(preview->entries[*preview->failed_row]), "b.jpg");
    EXPECT_NE(Preview_line(*listing, *preview).find("«\u00a0b.jpg\u00a0» n'a pas de date de prise de vue"),
              std::string::npos);

    try {
        Run_recorded();
        ADD_FAILURE() << "the run went through";
    } catch (const Io_error& error) {
        EXPECT_EQ(error.code(), io_code::no_date_taken);
        EXPECT_NE(std::string(error.what()).find("«\u00a0b.jpg\u00a0» n'a pas de date de prise de vue"),
                  std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.File_path("b.jpg")));
    // Renamed before the stop: as the listing gave the rows, the preview the same.
    std::size_t renamed = 0;
    for (const std::string& name : folder.Names())
        renamed += name.starts_with("20");
    EXPECT_EQ(renamed, preview->renamed);
}

// The next keystroke over the same folder reads no file again.
TEST_F(Made_names_run_test, DatesAreKeptWithTheListing)
{
    folder.Create_file("a.jpg", testing::Jpeg_with_exif({{0x9003, "2023:05:01 14:32:10"}}));
    const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, folder.path(), not_cancelled);
    ASSERT_TRUE(listing);
    const Rename_rule rule("", "{taken}", {.fields = true, .part = Name_part::stem});
    ASSERT_TRUE(Facts_of_listing(*listing, rule, file_system, not_cancelled));
    std::filesystem::remove(folder.File_path("a.jpg"));
    const auto again =
        Facts_of_listing(*listing, Rename_rule("", "x{taken}", rule.Options()), file_system, not_cancelled);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->at(0).taken_fault, 0) << "read from the listing's dates, not the disk";
}

// The preview's verdicts with fields, case and part, against real runs of
// the same rule over random folders.
TEST_F(Made_names_run_test, PreviewOfMadeNamesIsWhatTheRunDoes)
{
    std::mt19937 random(20261215);
    const std::pair<std::string, Rule_options> rules[] = {
        {"{n}", {.fields = true}},
        {"{n:1:-1}", {.fields = true}},
        {"b{n:0}", {.fields = true, .part = Name_part::stem}},
        {"{ext}", {.fields = true, .part = Name_part::stem}},
        {"", {.name_case = Name_case::upper}},
        {"", {.name_case = Name_case::lower, .part = Name_part::extension}},
        {"{name}", {.fields = true, .part = Name_part::extension}},
    };
    const std::string searches[] = {"", "a", "b"};
    for (int round = 0; round < 150; ++round) {
        Temp_directory scratch;
        const int files = 1 + static_cast<int>(random() % 6);
        for (int index = 0; index < files; ++index) {
            std::string name;
            for (int length = 1 + static_cast<int>(random() % 3); length > 0; --length)
                name += "abAB1."[random() % 6];
            if (name != "." && name != ".." && !std::filesystem::exists(scratch.File_path(name)))
                scratch.Create_file(name);
        }
        const auto& [replacement, options] = rules[random() % std::size(rules)];
        const std::string search = searches[random() % std::size(searches)];
        const Rename_rule rule(search, replacement, options);
        const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, scratch.path(), not_cancelled);
        ASSERT_TRUE(listing);
        const auto facts = Facts_of_listing(*listing, rule, file_system, not_cancelled);
        const std::optional<Preview> preview =
            Make_preview(*listing, rule, file_system, not_cancelled, rule.Needs().Any() ? &*facts : nullptr);
        ASSERT_TRUE(preview);
        Recording_run_window run_window;
        run_window.directory = scratch.path();
        run_window.search = search;
        run_window.replacement = replacement;
        run_window.options = options;
        Run_record run;
        int code = 0;
        try {
            Run_rename(run_window, file_system, run);
        } catch (const Io_error& error) {
            code = error.code();
        }
        const std::string label = "round " + std::to_string(round) + ": " + search + " -> " + replacement;
        ASSERT_EQ(preview->Count(), run_window.found.size()) << label;
        EXPECT_EQ(preview->failed_row ? preview->failure_code : 0, code) << label;
        // The preview in the listing's order, the run's list in its
        // renaming's: rows are matched by name.
        std::map<std::string_view, std::size_t> preview_row_of;
        for (std::size_t row = 0; row < preview->Count(); ++row)
            preview_row_of[listing->Name(preview->entries[row])] = row;
        for (std::size_t row = 0; row < run.rows_done; ++row) {
            const std::string_view name = run_window.Found_name(row);
            ASSERT_TRUE(preview_row_of.contains(name)) << label;
            const std::size_t shown = preview_row_of[name];
            const bool changed = Changes_name(row, name, run);
            EXPECT_EQ(preview->verdicts[shown], changed ? Row_verdict::renamed : Row_verdict::unchanged) << label;
            if (changed) {
                EXPECT_EQ(preview->New_name(shown), *Recorded_new_name(row, name, run)) << label;
            }
        }
    }
}

}  // namespace
}  // namespace quillot
