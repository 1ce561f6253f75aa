// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/history/history_undo.h"
#include "rename_core/history/run_history.h"
#include "rename_core/preview/folder_listing.h"
#include "rename_core/preview/preview.h"
#include "rename_core/texts/io_error.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace quillot {
namespace {

using Names = std::vector<std::string>;
using testing::Temp_directory;

const std::atomic<bool> not_cancelled{false};

// A run whose new names are names the same run frees: each rename waits
// for the one that frees its name, and the undo takes them back in turn.
class Chain_run_test : public testing::Recorded_run_fixture<> {
protected:
    // Each file holds its own first name, to be followed through renames.
    void Create_files(const Names& names)
    {
        for (const std::string& name : names)
            here->Create_file(name, name);
    }

    // A folder of its own for each case of a table.
    void Work_in(Temp_directory& scratch)
    {
        here = &scratch;
        window = {};
        window.directory = scratch.path();
    }

    void Aim(std::string search, std::string replacement, Rule_options options = {})
    {
        window.search = std::move(search);
        window.replacement = std::move(replacement);
        window.options = options;
    }

    // The preview's line and its count, made before the run.
    std::pair<std::string, std::size_t> Preview_now()
    {
        const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, here->path(), not_cancelled);
        const Rename_rule rule(window.search, window.replacement, window.options);
        const std::optional<std::vector<Name_facts>> facts =
            Facts_of_listing(*listing, rule, file_system, not_cancelled);
        const std::optional<Preview> preview = Make_preview(*listing, rule, file_system, not_cancelled, &*facts);
        return {Preview_line(*listing, *preview), preview->renamed};
    }

    // The run, recorded; the code of the error that ends it, or 0.
    int Run_recorded()
    {
        try {
            Run_history history = Restarted_history();
            Run_rename(window, file_system, record, &history);
        } catch (const Io_error& error) {
            return error.code();
        }
        return 0;
    }

    // Each file's name with the name it had first, sorted.
    Names Contents() const
    {
        Names contents;
        for (const std::string& name : here->Names())
            contents.push_back(std::filesystem::is_directory(here->File_path(name)) ? name + "/"
                                                                                    : name + "=" + here->Content(name));
        return contents;
    }

    Temp_directory* here = &folder;
};

TEST_F(Chain_run_test, EveryNumberUpByOneGoesThroughAndIsTakenBack)
{
    Create_files({"photo_3.jpg", "photo_1.jpg", "photo_5.jpg", "photo_2.jpg", "photo_4.jpg"});
    Aim(R"(photo_\d+)", "photo_{n:2}", {.regular_expression = true, .fields = true});
    const auto [line, renamed] = Preview_now();
    EXPECT_EQ(line, "5 fichiers seront renommés (chacun après celui qui lui libère son nom)");
    ASSERT_EQ(Run_recorded(), 0);
    Expect_count_message(5);
    EXPECT_EQ(Contents(), (Names{"photo_2.jpg=photo_1.jpg", "photo_3.jpg=photo_2.jpg", "photo_4.jpg=photo_3.jpg",
                                 "photo_5.jpg=photo_4.jpg", "photo_6.jpg=photo_5.jpg"}));
    // The found list is the renaming's order: each row's new name was free
    // at its turn.
    ASSERT_EQ(window.found.size(), 5u);
    EXPECT_EQ(window.Found_name(0), "photo_5.jpg");
    EXPECT_EQ(window.Found_name(4), "photo_1.jpg");

    Undo_after_restart();
    EXPECT_EQ(Contents(), (Names{"photo_1.jpg=photo_1.jpg", "photo_2.jpg=photo_2.jpg", "photo_3.jpg=photo_3.jpg",
                                 "photo_4.jpg=photo_4.jpg", "photo_5.jpg=photo_5.jpg"}));
}

// The default rule too: "v" becomes "vv", and "vv1" frees its name for "v1".
TEST_F(Chain_run_test, DefaultRuleChainGoesThrough)
{
    Create_files({"v1", "vv1"});
    Aim("v", "vv");
    EXPECT_EQ(Preview_now().second, 2u);
    ASSERT_EQ(Run_recorded(), 0);
    EXPECT_EQ(Contents(), (Names{"vv1=v1", "vvv1=vv1"}));
    Undo_after_restart();
    EXPECT_EQ(Contents(), (Names{"v1=v1", "vv1=vv1"}));
}

// What the run does not rename, or cannot free, still stops it before the
// rename, nothing renamed or replaced: a swap (a cycle), a chain into a
// folder, two new names that coincide.
TEST_F(Chain_run_test, WhatNoRenameOfTheRunFreesStopsItAsBefore)
{
    struct Case {
        const char* what;
        Names files;
        Names folders;
        std::string search, replacement;
        Rule_options options;
        std::string said;  // in the preview's line
    };
    const Case cases[] = {
        {"a swap",
         {"ab.txt", "ba.txt"},
         {},
         R"(^(a|b)(a|b)\.txt$)",
         "$2$1.txt",
         {.regular_expression = true},
         " existe déjà"},
        {"a reversed numbering",
         {"1.x", "2.x", "3.x"},
         {},
         R"(^\d)",
         "{n:3:-1}",
         {.regular_expression = true, .fields = true},
         " existe déjà"},
        {"a chain into a folder", {"v1", "vv1"}, {"vvv1"}, "v", "vv", {}, "«\u00a0vvv1\u00a0» existe déjà"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_directory scratch;
        Work_in(scratch);
        Create_files(c.files);
        for (const std::string& name : c.folders)
            scratch.Create_folder(name);
        const Names before = Contents();
        Aim(c.search, c.replacement, c.options);
        const auto [line, renamed] = Preview_now();
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        EXPECT_EQ(renamed, 0u) << line;
        EXPECT_EQ(Run_recorded(), io_code::already_exists);
        EXPECT_EQ(Contents(), before);
    }
}

// Over random folders of numbered names and rules that shift them, the
// preview says what the run then does: how many it renames, and whether
// it stops.
TEST_F(Chain_run_test, PreviewSaysWhatTheRunDoesOverRandomChains)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Temp_directory scratch;
        Work_in(scratch);
        std::vector<int> numbers(12);
        for (int& number : numbers)
            number = static_cast<int>(random() % 16);
        for (const int number : numbers)
            if (!std::filesystem::exists(scratch.File_path("f" + std::to_string(number))))
                scratch.Create_file("f" + std::to_string(number), "f" + std::to_string(number));
        // Up by one, two or three, or down by one: chains one way, stops the
        // other where a number is missing or taken.
        const int step = static_cast<int>(random() % 4) + 1;
        Aim(R"(f\d+)", "f{n:" + std::to_string(step) + "}", {.regular_expression = true, .fields = true});
        const auto [line, renamed] = Preview_now();
        const int code = Run_recorded();
        const bool preview_stops = line.find(", puis") != std::string::npos || line.starts_with("Le renommage");
        EXPECT_EQ(preview_stops, code != 0) << line;
        EXPECT_EQ(record.renamed_files, renamed) << line;
    }
}

}  // namespace
}  // namespace quillot
