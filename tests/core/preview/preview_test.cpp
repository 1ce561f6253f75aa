// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/preview.h"
#include "rename_core/native_file_system.h"
#include "rename_core/run/rename_run.h"
#include "rename_core/texts/io_error.h"
#include "support/recording_run_window.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace quillot {
namespace {

using testing::Recording_run_window;
using testing::Temp_directory;

const std::atomic<bool> not_cancelled{false};

// What a run did to each row it listed: the verdict a preview must have
// given, read from the run's record, its pointed row and its error.
struct Run_outcome {
    std::vector<std::string> names;
    std::vector<Row_verdict> verdicts;
    int code = 0;
};

Run_outcome Run_and_tell(File_system& file_system, const std::string& directory, const Rename_rule& rule)
{
    Recording_run_window window;
    window.directory = directory;
    window.search = rule.Search();
    window.replacement = rule.Replacement_text();
    window.options = rule.Options();
    Run_record record;
    Run_outcome outcome;
    try {
        Run_rename(window, file_system, record);
    } catch (const Io_error& error) {
        outcome.code = error.code();
    }
    for (std::size_t row = 0; row < window.found.size(); ++row) {
        const std::string_view name = window.Found_name(row);
        outcome.names.emplace_back(name);
        Row_verdict verdict = Row_verdict::not_reached;
        if (!window.failed_rows.empty() && window.failed_rows.back() == row)
            verdict = Row_verdict::failed;
        else if (row < record.rows_done)
            verdict = Changes_name(row, name, record) ? Row_verdict::renamed : Row_verdict::unchanged;
        outcome.verdicts.push_back(verdict);
    }
    return outcome;
}

// The preview, against what the run then does in the same folder: the same
// rows, each with the same verdict, and the same error. The preview shows
// the listing's order; the run's list is its renaming's, where a chain
// puts a row after the one that frees its name.
void Expect_preview_is_the_run(File_system& file_system, const std::string& directory, const Rename_rule& rule,
                               const std::string& label)
{
    const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, directory, not_cancelled);
    ASSERT_TRUE(listing) << label;
    const std::optional<Preview> preview = Make_preview(*listing, rule, file_system, not_cancelled);
    ASSERT_TRUE(preview) << label;
    const Run_outcome run = Run_and_tell(file_system, directory, rule);
    ASSERT_EQ(preview->Count(), run.names.size()) << label;
    std::map<std::string, Row_verdict> run_verdicts;
    for (std::size_t row = 0; row < run.names.size(); ++row)
        run_verdicts[run.names[row]] = run.verdicts[row];
    for (std::size_t row = 0; row < preview->Count(); ++row) {
        const std::string name(listing->Name(preview->entries[row]));
        ASSERT_TRUE(run_verdicts.contains(name)) << label << " row " << row << ": " << name;
        EXPECT_EQ(preview->verdicts[row], run_verdicts[name]) << label << " row " << row << ": " << name;
        // Where nothing is reordered, the run's list is the preview's.
        if (!preview->reordered) {
            EXPECT_EQ(name, run.names[row]) << label << " row " << row;
        }
    }
    EXPECT_EQ(preview->failed_row ? preview->failure_code : 0, run.code) << label;
}

// Names from a few letters, so that one file's new name is often another's
// name: chains both ways, cycles, two files given one name.
std::string Random_name(std::mt19937& random, bool with_capitals)
{
    const std::string letters = with_capitals ? "abAB" : "ab";
    std::string name;
    const int length = 1 + static_cast<int>(random() % 3);
    for (int index = 0; index < length; ++index)
        name += letters[random() % letters.size()];
    return name;
}

Rename_rule Random_rule(std::mt19937& random, bool with_capitals)
{
    // Patterns that give a file another's name: a swap (a cycle of two),
    // a doubling and a growth (chains), one that makes names alike.
    static const std::pair<std::string, std::string> patterns[] = {
        {"^(.)(.)$", "$2$1"}, {"^(.)", "$1$1"}, {"(.)$", "$1a"}, {"^.", "b"}, {"^(.).*$", "$1"}};
    static const std::string replacements[] = {"", "a", "b", "aa", "ab", "ba", "/", ".", "..", "A", "B"};
    Rule_options options;
    if (random() % 3 == 0) {
        const auto& [search, replacement] = patterns[random() % std::size(patterns)];
        options.regular_expression = true;
        options.ignore_case = with_capitals && random() % 2 == 0;
        return Rename_rule(search, replacement, options);
    }
    const std::string search(1, with_capitals ? "abAB"[random() % 4] : "ab"[random() % 2]);
    options.every_occurrence = random() % 3 == 0;
    options.ignore_case = with_capitals && random() % 3 == 0;
    return Rename_rule(search, replacements[random() % std::size(replacements)], options);
}

TEST(Preview_test, VerdictOfEveryRowIsWhatTheRunThenDoes)
{
    std::mt19937 random(20261214);
    Native_file_system file_system;
    for (int folder_number = 0; folder_number < 400; ++folder_number) {
        Temp_directory folder;
        const int files = 1 + static_cast<int>(random() % 10);
        for (int index = 0; index < files; ++index) {
            const std::string name = Random_name(random, false);
            if (!std::filesystem::exists(folder.File_path(name)))
                folder.Create_file(name);
        }
        if (random() % 4 == 0 && !std::filesystem::exists(folder.File_path("bb")))
            folder.Create_folder("bb");
        const Rename_rule rule = Random_rule(random, false);
        Expect_preview_is_the_run(
            file_system, folder.path(), rule,
            "folder " + std::to_string(folder_number) + ", " + rule.Search() + " -> " + rule.Replacement_text());
    }
}

// Where the new name cannot be made, or is refused before any rename is
// tried, the preview stops where the run stops, with its error.
TEST(Preview_test, FaultsOfTheRuleStopWhereTheRunStops)
{
    struct Fault_case {
        const char* label;
        std::vector<std::string> names;
        Rename_rule rule;
    };
    const Fault_case cases[] = {
        {"a pattern past the library's limit while listing",
         {"aa", std::string(100, 'a') + "!", "b"},
         Rename_rule("(a+)+$", "x", {.regular_expression = true})},
        {"a new name longer than any", {"x1", "x2", "y"}, Rename_rule("x", std::string(5000, 'z'))},
        {"a new name longer than the system takes", {"x1", "x2"}, Rename_rule("x", std::string(300, 'z'))},
        {"a new name holding a separator", {"x1", "x2"}, Rename_rule("1", "/")},
    };
    Native_file_system file_system;
    for (const Fault_case& c : cases) {
        Temp_directory folder;
        for (const std::string& name : c.names)
            folder.Create_file(name);
        Expect_preview_is_the_run(file_system, folder.path(), c.rule, c.label);
    }
}

// A folder in memory whose names are one where they differ by case alone,
// as on FAT, exFAT and NTFS: a rename to such a name of another file fails.
class Case_folding_file_system : public File_system {
public:
    std::vector<std::string> names;

    std::unique_ptr<Open_folder> Open_folder_at(const std::string&) override { return std::make_unique<Folder>(names); }

private:
    class Folder : public Open_folder {
    public:
        explicit Folder(std::vector<std::string>& names) : names_(names), listed_(names) {}
        bool Next(Directory_entry& entry) override
        {
            if (next_ == listed_.size())
                return false;
            entry.name = listed_[next_++];
            entry.is_directory = false;
            return true;
        }
        void Rename(std::string_view old_name, std::string_view new_name) override
        {
            const auto old_place = Find(old_name);
            const auto taken = Find(new_name);
            if (old_place == names_.end())
                throw Io_error(io_code::file_not_found);
            if (taken != names_.end() && taken != old_place)
                throw Io_error(io_code::already_exists);
            *old_place = new_name;
        }
        Folder_identity Identity() const override { return {1, 1}; }
        bool Has_stable_identity() const override { return false; }
        bool Holds(std::string_view name) const override
        {
            return std::any_of(names_.begin(), names_.end(),
                               [&](const std::string& held) { return Case_folded(held) == Case_folded(name); });
        }
        std::string Full_path() const override { return "/folded"; }

    private:
        std::vector<std::string>::iterator Find(std::string_view name)
        {
            return std::find_if(names_.begin(), names_.end(),
                                [&](const std::string& held) { return Case_folded(held) == Case_folded(name); });
        }
        std::vector<std::string>& names_;
        std::vector<std::string> listed_;
        std::size_t next_ = 0;
    };
};

// Names a case-folding file system takes for one (exFAT's and NTFS's
// up-case tables) fold alike, beyond Latin-1 too; names it tells apart do
// not: one letter never matches two, nor a decomposed "é" a composed one.
TEST(Preview_test, CaseFoldsAsTheUpCaseTablesDo)
{
    struct Case {
        const char* one;
        const char* other;
        bool same;
    };
    for (const Case& c : {
             Case{"photo.JPG", "PHOTO.jpg", true},
             Case{"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", true},                // été, ÉTÉ
             Case{"\xd0\xb6\xd1\x83\xd0\xba", "\xd0\x96\xd0\xa3\xd0\x9a", true},  // жук, ЖУК
             Case{"\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1", "\xce\xa3\xce\x9f\xce\xa6\xce\x8a\xce\x91",
                  true},                                  // σοφία, ΣΟΦΊΑ
             Case{"\xc3\xbf", "\xc5\xb8", true},          // ÿ, Ÿ
             Case{"\xc4\x81", "\xc4\x80", true},          // ā, Ā
             Case{"\xea\xad\xb0", "\xe1\x8e\xa0", true},  // Cherokee ꭰ, Ꭰ
             Case{"\xef\xbd\x81", "\xef\xbc\xa1", true},  // fullwidth ａ, Ａ
             Case{"stra\xc3\x9f"
                  "e",
                  "STRASSE", false},                // straße
             Case{"e\xcc\x81", "\xc3\xa9", false},  // é decomposed, composed
             Case{"a\xff"
                  "b",
                  "A\xff"
                  "B",
                  true},  // a byte of no character
             Case{"a\xff", "a\xfe", false},
         }) {
        EXPECT_EQ(Case_folded(c.one) == Case_folded(c.other), c.same) << c.one << " / " << c.other;
    }
}

TEST(Preview_test, CasePairsOnAFileSystemThatFoldsCase)
{
    std::mt19937 random(14122026);
    for (int folder_number = 0; folder_number < 300; ++folder_number) {
        Case_folding_file_system file_system;
        const int files = 1 + static_cast<int>(random() % 8);
        for (int index = 0; index < files; ++index) {
            const std::string name = Random_name(random, true);
            if (!file_system.Open_folder_at("/")->Holds(name))
                file_system.names.push_back(name);
        }
        const Rename_rule rule = Random_rule(random, true);
        Expect_preview_is_the_run(
            file_system, "/folded", rule,
            "folder " + std::to_string(folder_number) + ", " + rule.Search() + " -> " + rule.Replacement_text());
    }
}

// The fold is told from the disk: a listing on a file system that does
// not fold case says so, and a name of another case is then free.
TEST(Preview_test, NameOfAnotherCaseIsFreeWhereCaseCounts)
{
    Temp_directory folder;
    folder.Create_file("a_x");
    folder.Create_file("B");
    Native_file_system file_system;
    const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, folder.path(), not_cancelled);
    ASSERT_TRUE(listing);
#ifdef _WIN32
    EXPECT_TRUE(listing->Folds_case());
#else
    EXPECT_FALSE(listing->Folds_case());
#endif
}

TEST(Preview_test, LineSaysHowManyAndWhereTheRunWouldStop)
{
    Case_folding_file_system file_system;
    file_system.names = {"a1", "a2", "b2", "a3", "a4"};
    const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, "/folded", not_cancelled);
    ASSERT_TRUE(listing);
    const auto line_of = [&](const Rename_rule& rule) {
        return Preview_line(*listing, *Make_preview(*listing, rule, file_system, not_cancelled));
    };
    EXPECT_EQ(line_of(Rename_rule("a", "c")), "4 fichiers seront renommés");
    EXPECT_EQ(line_of(Rename_rule("4", "5")), "1 fichier sera renommé");
    EXPECT_EQ(line_of(Rename_rule("z", "y")), "Aucun fichier ne sera renommé");
    EXPECT_EQ(line_of(Rename_rule("a", "B")),
              "1 fichier sera renommé, puis le renommage s'arrêtera : «\u00a0B2\u00a0» existe déjà (2 fichiers non "
              "atteints)");
    EXPECT_EQ(line_of(Rename_rule("a4", "..")),
              "Le renommage s'arrêtera dès le premier fichier : «\u00a0..\u00a0» ne peut pas être le nom d'un "
              "fichier dans son répertoire («\u00a0.\u00a0», «\u00a0..\u00a0» ou un nom avec «\u00a0/\u00a0»)");
    EXPECT_EQ(line_of(Rename_rule("a", std::string(5000, 'x'), Rule_options{.every_occurrence = true})),
              "Le renommage s'arrêtera dès le premier fichier : Le nouveau nom de «\u00a0a1\u00a0» serait trop "
              "long (3 fichiers non atteints)");
    // The run counts the names it keeps: the line says them too.
    EXPECT_EQ(line_of(Rename_rule("a", "a")), "Aucun fichier ne sera renommé, 4 fichiers trouvés gardent leur nom");
    EXPECT_EQ(line_of(Rename_rule("a4", "a4")), "Aucun fichier ne sera renommé, 1 fichier trouvé garde son nom");
    EXPECT_EQ(line_of(Rename_rule("2", "2")), "Aucun fichier ne sera renommé, 2 fichiers trouvés gardent leur nom");
}

// A new name that hides its file is said in its row's tip, and renamed.
TEST(Preview_test, NewNameThatHidesTheFileIsSaidInItsTip)
{
    Case_folding_file_system file_system;
    file_system.names = {"IMG_1.jpg", ".cache_1", "notes_1"};
    const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, "/folded", not_cancelled);
    ASSERT_TRUE(listing);
    const std::optional<Preview> preview = Make_preview(*listing, Rename_rule("IMG_1", ""), file_system, not_cancelled);
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->Count(), 1U);
    for (std::size_t row = 0; row < preview->Count(); ++row) {
        ASSERT_EQ(preview->verdicts[row], Row_verdict::renamed);
        EXPECT_EQ(Preview_tip(*listing, *preview, row), ui_text::new_name_hides_the_file);
    }
    const std::optional<Preview> kept = Make_preview(*listing, Rename_rule("_1", "_2"), file_system, not_cancelled);
    for (std::size_t row = 0; row < kept->Count(); ++row)
        EXPECT_EQ(Preview_tip(*listing, *kept, row), "") << listing->Name(kept->entries[row]);
}

TEST(Preview_test, CancelledPreviewGivesNothing)
{
    Case_folding_file_system file_system;
    file_system.names = {"a1"};
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(Folder_listing::Read(file_system, "/folded", cancelled));
    const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, "/folded", not_cancelled);
    ASSERT_TRUE(listing);
    EXPECT_FALSE(Make_preview(*listing, Rename_rule("a", "b"), file_system, cancelled));
}

}  // namespace
}  // namespace quillot
