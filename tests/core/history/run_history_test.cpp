// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/history/run_history.h"
#include "rename_core/history/history_texts.h"
#include "rename_core/history/history_undo.h"
#include "rename_core/names/checksum.h"
#include "support/hooked_file_system.h"
#include "support/records_of_each_version.h"
#include "support/run_fixture.h"
#include "support/under_wine.h"

#ifdef _WIN32
#include "rename_core/names/wide_text.h"

#include <windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace quillot {
namespace {

using testing::Recording_run_window;
using testing::Temp_directory;
using Names = std::vector<std::string>;
using Taken_back = History_entry::Taken_back;

// Each file's content is its first name: a folder given back holds the same
// names with the same contents.
std::vector<std::pair<std::string, std::string>> Names_and_contents(const Temp_directory& folder)
{
    std::vector<std::pair<std::string, std::string>> result;
    for (const std::string& name : folder.Names())
        result.emplace_back(name, folder.Content(name));
    return result;
}

// Stands for a kill: it leaves the run through no handler of the engine's.
struct Killed {};

// A state folder whose files' flushes last until the window has answered,
// or two seconds: a flush made on the window's own thread shows as one the
// window never answered during. Flushes are numbered from 1 as they come.
class Flush_watching_folder : public State_folder {
public:
    explicit Flush_watching_folder(std::unique_ptr<State_folder> real) : real_(std::move(real)) {}

    std::unique_ptr<State_file> Create(const std::string& name) override { return Watched(real_->Create(name)); }
    std::unique_ptr<State_file> Open(const std::string& name, Locking locking) override
    {
        return Watched(real_->Open(name, locking));
    }
    std::vector<std::string> Names(std::string_view prefix) override { return real_->Names(prefix); }
    std::string Path() const override { return real_->Path(); }

    // Called on the window's side each time it answers.
    void Window_answered()
    {
        if (const int flush = flushing_)
            answered_during_.push_back(flush);
        answered_ = true;
    }
    // Each flush the window answered during, once however often it did.
    std::set<int> Flushes_answered_during() const { return {answered_during_.begin(), answered_during_.end()}; }
    int Flushes() const { return flushes_; }

private:
    class Watched_file : public State_file {
    public:
        Watched_file(std::unique_ptr<State_file> real, Flush_watching_folder& folder)
            : real_(std::move(real)),
              folder_(folder)
        {}
        void Append(std::string_view bytes) override { real_->Append(bytes); }
        void Truncate(std::uint64_t size) override { real_->Truncate(size); }
        void Flush() override
        {
            folder_.answered_ = false;
            folder_.flushing_ = ++folder_.flushes_;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!folder_.answered_ && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            real_->Flush();
            folder_.flushing_ = 0;
        }
        std::uint64_t Size() override { return real_->Size(); }
        std::string Read(std::uint64_t offset, std::size_t size) override { return real_->Read(offset, size); }
        void Remove() override { real_->Remove(); }

    private:
        std::unique_ptr<State_file> real_;
        Flush_watching_folder& folder_;
    };

    std::unique_ptr<State_file> Watched(std::unique_ptr<State_file> file)
    {
        return file ? std::make_unique<Watched_file>(std::move(file), *this) : nullptr;
    }

    std::unique_ptr<State_folder> real_;
    std::atomic<int> flushing_{0};
    std::atomic<int> flushes_{0};
    std::atomic<bool> answered_{false};
    std::vector<int> answered_during_;
};

class Run_history_test : public testing::Recorded_run_fixture<testing::Hooked_file_system> {
protected:
    void Run_recorded(Run_history& history) { Run_rename(window, file_system, record, &history); }

    std::string Record_path(const std::string& id) const { return state.File_path(id); }

    // A run in older, then one in the fixture's folder; the newest's id.
    std::string Run_in_older_then_in_folder(const Temp_directory& older)
    {
        older.Create_file("o_2009");
        window.directory = older.path();
        Run_recorded(history);
        folder.Create_file("n_2009");
        window.directory = folder.path();
        Run_recorded(history);
        return Restarted_history().Entries().at(0).id;
    }

    Run_history history = Restarted_history();
};

// Names a file system holds that a record must give back exactly.
TEST_F(Run_history_test, RecordReadsBackEveryByteOfTheRun)
{
#ifdef _WIN32
    const Names names = {"a_2009", "é日本_2009", "x y_2009.txt", "\xf0\x9f\x98\x80_2009",
                         std::string(200, 'n') + "_2009"};
#else
    const Names names = {"a_2009", "line\nbreak_2009", "back\\slash\\n_2009", "\x01\xff\xfe_2009",
                         std::string(240, 'n') + "_2009"};
#endif
    for (const std::string& name : names)
        folder.Create_file(name);
    window.replacement = "";

    Run_recorded(history);
    const Names listed = window.found;
    ASSERT_EQ(listed.size(), names.size());

    const std::vector<History_entry> entries = Restarted_history().Entries();
    ASSERT_EQ(entries.size(), 1U);
    const History_entry& entry = entries[0];
    EXPECT_TRUE(entry.readable);
    EXPECT_TRUE(entry.ended);
    EXPECT_FALSE(entry.in_progress);
    EXPECT_EQ(entry.search, "2009");
    EXPECT_EQ(entry.replacement, "");
    EXPECT_EQ(entry.folder_path, record.folder_path);
    EXPECT_EQ(entry.rows, names.size());
    EXPECT_EQ(entry.renamed_files, names.size());
    EXPECT_EQ(entry.taken_back, Taken_back::no);
    EXPECT_NEAR(static_cast<double>(entry.time), static_cast<double>(std::time(nullptr)), 60);

    Recording_run_window restarted = Undo_after_restart();
    EXPECT_EQ(restarted.found, listed) << "the rows as the run listed them";
    ASSERT_EQ(restarted.messages.size(), 1U);
    EXPECT_EQ(restarted.messages[0].first, std::string(ui_text::undo_message_text) + std::to_string(names.size()));
    Names expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
    EXPECT_EQ(Restarted_history().Entries()[0].taken_back, Taken_back::whole);
}

// Names past the pieces the record is read in (64 KiB): a name cut by a
// piece's end comes back whole.
TEST_F(Run_history_test, NamesBeyondAPieceReadBackWhole)
{
    const std::string long_part(230, 'n');
    for (int index = 0; index < 600; ++index) {
        std::string number = std::to_string(index);  // in letters, which never hold the search text
        std::transform(number.begin(), number.end(), number.begin(), [](char digit) { return digit - '0' + 'a'; });
        folder.Create_file(number + long_part + "_2009");
    }
    Run_recorded(history);
    const Names listed = window.found;

    Recording_run_window restarted = Undo_after_restart();

    EXPECT_EQ(restarted.found, listed);
    EXPECT_EQ(restarted.messages.at(0).first, std::string(ui_text::undo_message_text) + "600");
}

TEST_F(Run_history_test, EachCtrlZTakesBackTheRunBefore)
{
    folder.Create_file("photo_2009");
    const auto before = Names_and_contents(folder);
    Run_recorded(history);
    window.search = "2010";
    window.replacement = "2011";
    Run_recorded(history);
    Temp_directory other;
    other.Create_file("x_2009");
    window.directory = other.path();
    window.search = "2009";
    Run_recorded(history);
    EXPECT_EQ(other.Names(), Names{"x_2011"});

    Undo_after_restart();
    EXPECT_EQ(other.Names(), Names{"x_2009"}) << "the newest run, whichever folder it renamed in";
    EXPECT_EQ(folder.Names(), Names{"photo_2011"});
    Undo_after_restart();
    EXPECT_EQ(folder.Names(), Names{"photo_2010"});
    Undo_after_restart();
    EXPECT_EQ(Names_and_contents(folder), before);

    const Recording_run_window nothing_left = Undo_after_restart();
    ASSERT_EQ(nothing_left.messages.size(), 1U);
    EXPECT_EQ(nothing_left.messages[0].first, ui_text::nothing_to_take_back_text);
    for (const History_entry& entry : Restarted_history().Entries())
        EXPECT_EQ(entry.taken_back, Taken_back::whole);
}

TEST_F(Run_history_test, RunThatRenamedNothingLeavesNoEntry)
{
    folder.Create_file("a_2009");
    folder.Create_file("a_2010");
    EXPECT_EQ(testing::Io_error_code_of([this] { Run_recorded(history); }), io_code::already_exists);
    EXPECT_TRUE(Restarted_history().Entries().empty());
    EXPECT_TRUE(record.record_id.empty());
}

// A run cut short anywhere in its renaming, its record some progress
// writes behind it or not: an undo from the history alone gives every
// file back, and touches no file the run did not rename.
TEST_F(Run_history_test, RunKilledAnywhereIsTakenBackWhole)
{
    constexpr int file_count = 12;
    for (int index = 0; index < file_count; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    folder.Create_file("user_2010");  // not the run's: stays as it is
    folder.Create_file("g_2009x");
    const auto before = Names_and_contents(folder);
    for (int kill_at = 1; kill_at <= file_count + 1; ++kill_at) {
        file_system.renames = 0;
        file_system.before_rename = [kill_at](int rename, std::string_view, std::string_view) {
            if (rename == kill_at)
                throw Killed{};
        };
        try {
            Run_recorded(history);
        } catch (const Killed&) {
        }
        file_system.before_rename = [](int, std::string_view, std::string_view) {};
        Undo_after_restart();
        ASSERT_EQ(Names_and_contents(folder), before) << "killed before rename " << kill_at;
    }
}

// How far a run got is written each time the window answered the desktop,
// and only then: not a write for every file.
TEST_F(Run_history_test, ProgressIsWrittenWhenTheWindowAnswered)
{
    for (int index = 0; index < 5; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    struct Case {
        bool window_answers;
        std::size_t renamed_on_record;
    };
    for (const Case& c : {Case{true, 3}, Case{false, 0}}) {
        window.progress_answers = c.window_answers;
        file_system.renames = 0;
        file_system.before_rename = [](int rename, std::string_view, std::string_view) {
            if (rename == 4)
                throw Killed{};
        };
        try {
            Run_recorded(history);
        } catch (const Killed&) {
        }
        file_system.before_rename = [](int, std::string_view, std::string_view) {};
        const History_entry entry = Restarted_history().Entries().at(0);
        EXPECT_FALSE(entry.ended);
        EXPECT_EQ(entry.renamed_files, c.renamed_on_record) << "window answers: " << c.window_answers;
        Undo_after_restart();
    }
}

// The state lines say less than the run did: killed between two of them.
TEST_F(Run_history_test, RecordBehindTheRunStillTakesItBackWhole)
{
    for (int index = 0; index < 5; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    folder.Create_file("f9_2010");  // the user's, under a name no listed file will have
    const auto before = Names_and_contents(folder);
    Run_recorded(history);
    // Cut the record back to its names and its check: as if killed before
    // the first progress line, after every rename.
    const std::string id = Restarted_history().Entries()[0].id;
    std::string content = state.Content(id);
    content.erase(content.find("\ncheck ") + 24);
    testing::Write_file(Record_path(id), content);

    const History_entry entry = Restarted_history().Entries()[0];
    EXPECT_FALSE(entry.ended);
    EXPECT_EQ(entry.renamed_files, 0U);
    EXPECT_TRUE(entry.Can_take_back());
    const Recording_run_window restarted = Undo_after_restart();
    EXPECT_EQ(Names_and_contents(folder), before);
    EXPECT_EQ(restarted.messages.at(0).first, std::string(ui_text::undo_message_text) + "5");
}

// A run killed with its record behind it, then an undo stopped part-way,
// in the rows past the record's last progress or in those before: the
// undo keeps exactly what it has not given back, and the next Ctrl+Z, after
// a restart, gives back every file the run renamed.
TEST_F(Run_history_test, StoppedUndoOfAKilledRunLeavesTheRestToTheNextCtrlZ)
{
    constexpr int file_count = 30;
    for (int index = 0; index < file_count; ++index)
        folder.Create_file("f" + std::to_string(100 + index) + "_2009");
    const auto before = Names_and_contents(folder);
    for (const int stop_after : {3, 15, 27}) {
        // The record's last progress says 8 files, the kill comes at the 20th.
        window.on_progress = [](Recording_run_window& shown, const Run_record& progress) {
            shown.progress_answers = progress.rows_done < 8;
        };
        file_system.renames = 0;
        file_system.before_rename = [](int rename, std::string_view, std::string_view) {
            if (rename == 20)
                throw Killed{};
        };
        EXPECT_THROW(Run_recorded(history), Killed);
        file_system.before_rename = [](int, std::string_view, std::string_view) {};
        window.on_progress = nullptr;
        window.progress_answers = true;

        Recording_run_window stopped;
        int progress = 0;
        stopped.on_progress = [&](Recording_run_window& shown, const Run_record&) {
            shown.stop = shown.stop || ++progress > stop_after;
        };
        Run_record fresh;
        Run_history restarted = Restarted_history();
        Undo_newest_run(stopped, file_system, fresh, restarted);
        const History_entry entry = Restarted_history().Entries().at(0);
        EXPECT_NE(entry.taken_back, Taken_back::whole) << "stopped after " << stop_after;
        EXPECT_TRUE(entry.Ctrl_z_takes_back()) << "stopped after " << stop_after;

        const Recording_run_window went_on = Undo_after_restart();
        EXPECT_EQ(Names_and_contents(folder), before) << "stopped after " << stop_after;
        EXPECT_EQ(Restarted_history().Entries().at(0).taken_back, Taken_back::whole);
        EXPECT_EQ(went_on.messages.at(0).first.find('\n'), std::string::npos) << went_on.messages.at(0).first;
    }
}

// What stands under a run's new name when it is taken back may not be the
// file the run renamed: that one is left as it is, counted and crossed
// with its reason, and the run's own files are given back.
TEST_F(Run_history_test, UndoGivesBackOnlyTheFilesTheRunRenamed)
{
    struct Case {
        const char* label;
        std::function<void(Temp_directory&)> meanwhile;
        Names expected;  // after the undo, first run's folder
    };
    const auto rename = [](Temp_directory& in, const std::string& from, const std::string& to) {
        std::filesystem::rename(in.File_path(from), in.File_path(to));
    };
    const Case cases[] = {
        {"moved away, another made under the new name",
         [&](Temp_directory& in) {
             rename(in, "a_2010", "moved");
             in.Create_file("a_2010", "the user's own");
         },
         {"a_2010", "b_2009", "moved"}},
        {"removed, another made under the new name",
         [&](Temp_directory& in) {
             std::filesystem::remove(in.File_path("a_2010"));
             in.Create_file("a_2010", "the user's own");
         },
         {"a_2010", "b_2009"}},
    };
    for (const Case& c : cases) {
        // Wine numbers a file by its Linux inode, which Linux gives the next
        // file again; NTFS's number carries a sequence number.
        if (testing::Under_wine() && std::string_view(c.label).starts_with("removed"))
            continue;
        Temp_directory in;
        in.Create_file("a_2009");
        in.Create_file("b_2009");
        window.directory = in.path();
        Run_recorded(history);
        c.meanwhile(in);
        const std::string users = in.Content("a_2010");

        const Recording_run_window restarted = Undo_after_restart();

        EXPECT_EQ(in.Names(), c.expected) << c.label;
        EXPECT_EQ(in.Content("a_2010"), users) << c.label;
        EXPECT_EQ(restarted.messages.at(0).first,
                  std::string(ui_text::undo_message_text) + "1\n1 fichier n'a pas pu l'être (marqué d'une croix)")
            << c.label;
        ASSERT_EQ(restarted.failed_rows.size(), 0U);
    }
}

// Runs a→b, then b→c, then d→b in one folder: taking the first back from
// the history finds under b the file that was d, which it leaves alone.
TEST_F(Run_history_test, TakingBackAnOlderRunLeavesAFileALaterRunBroughtUnderItsNames)
{
    folder.Create_file("a1");
    folder.Create_file("d1");
    const auto step = [&](const char* search, const char* replacement) {
        window.search = search;
        window.replacement = replacement;
        Run_recorded(history);
    };
    step("a", "b");
    step("b", "c");
    step("d", "b");
    EXPECT_EQ(folder.Names(), (Names{"b1", "c1"}));
    const std::vector<History_entry> entries = Restarted_history().Entries();
    ASSERT_EQ(entries.size(), 3U);

    Recording_run_window restarted;
    Run_record fresh;
    Run_history restarted_history = Restarted_history();
    Undo_recorded_run(restarted, file_system, fresh, restarted_history, entries[2].id);

    EXPECT_EQ(folder.Names(), (Names{"b1", "c1"}));
    EXPECT_EQ(folder.Content("b1"), "d1");
    ASSERT_EQ(fresh.undo_failures.size(), 1U);
    EXPECT_EQ(fresh.undo_failures[0].code, io_code::not_the_renamed_file);
}

// A folder removed and made again at its path, with the same names: the
// system may give it the number the first one had. Nothing of it is the
// run's.
TEST_F(Run_history_test, FolderMadeAgainAtItsPathIsNotTakenBack)
{
    if (testing::Under_wine())
        GTEST_SKIP() << "wine numbers a folder and its files by their Linux inodes, which Linux gives again; "
                        "NTFS's numbers carry a sequence number";
    folder.Create_file("a_2009");
    folder.Create_file("b_2009");
    Run_recorded(history);
    const std::string id = Restarted_history().Entries().at(0).id;
    for (int again = 0; again < 3; ++again) {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        folder.Create_file("a_2010", "new a");
        folder.Create_file("b_2010", "new b");
        // Where the system tells the folder's birth time, the undo knows it
        // for another folder; elsewhere each file shows another print.
        const bool born_known = file_system.Open_folder_at(folder.path() + "/")->Birth_time() != 0;
        bool told_folder_changed = false;
        Recording_run_window restarted;
        Run_record fresh;
        Run_history restarted_history = Restarted_history();
        try {
            Undo_recorded_run(restarted, file_system, fresh, restarted_history, id);
        } catch (const Folder_changed_error&) {
            told_folder_changed = true;
        }
        EXPECT_EQ(told_folder_changed, born_known);
        EXPECT_EQ(folder.Names(), (Names{"a_2010", "b_2010"})) << "made again " << again + 1 << " times";
    }
}

// Ctrl+Z never sticks on the newest run: one whose folder has gone is said
// once and left as it was, one whose undo ended with a file it could not
// give back is settled in part; the next press takes back the run before
// it, and the first is taken back once its folder is back.
TEST_F(Run_history_test, CtrlZGoesOnToTheRunBeforeOneItCouldNotTakeBackWhole)
{
    struct Case {
        const char* label;
        std::function<void(Temp_directory&)> spoil;  // the newest run's folder
    };
    const Case cases[] = {
        {"folder moved away",
         [](Temp_directory& newest) {
             std::filesystem::rename(newest.path(), newest.path() + "-moved");
             std::filesystem::create_directory(newest.path());
         }},
        {"a file removed", [](Temp_directory& newest) { std::filesystem::remove(newest.File_path("b_2010")); }},
    };
    for (const Case& c : cases) {
        Temp_directory state_of_case;
        Run_history case_history([&] { return Open_state_folder_at(state_of_case.path()); });
        const auto restarted_history = [&] {
            return Run_history([&] { return Open_state_folder_at(state_of_case.path()); });
        };
        Temp_directory older;
        older.Create_file("o_2009");
        window.directory = older.path();
        Run_recorded(case_history);
        auto newest = std::make_unique<Temp_directory>();
        newest->Create_file("a_2009");
        newest->Create_file("b_2009");
        window.directory = newest->path();
        Run_recorded(case_history);
        c.spoil(*newest);

        Run_history history_now = restarted_history();
        for (int press = 1; press <= 2; ++press) {
            Recording_run_window restarted;
            Run_record fresh;
            try {
                Undo_newest_run(restarted, file_system, fresh, history_now);
            } catch (const Folder_changed_error& error) {
                EXPECT_NE(std::string(error.what()).find(newest->path()), std::string::npos) << error.what();
            }
            EXPECT_EQ(older.Names(), Names{press == 1 ? "o_2010" : "o_2009"}) << c.label << ", press " << press;
        }
        const std::vector<History_entry> entries = restarted_history().Entries();
        const bool moved = std::filesystem::exists(newest->path() + "-moved");
        EXPECT_EQ(entries.at(0).taken_back, moved ? Taken_back::no : Taken_back::partly) << c.label;
        EXPECT_TRUE(entries.at(0).Can_take_back()) << c.label << ": the history window still offers it";
        if (moved) {
            std::filesystem::remove_all(newest->path());
            std::filesystem::rename(newest->path() + "-moved", newest->path());
            // Back in place, its run is the newest to take back, whole.
            Recording_run_window later;
            Run_record fresh;
            Run_history history_later = restarted_history();
            Undo_newest_run(later, file_system, fresh, history_later);
            EXPECT_EQ(newest->Names(), (Names{"a_2009", "b_2009"})) << c.label;
        }
    }
}

// The newest run's record held by a program that shares it with none (a
// backup, an indexer): listed as such, said by Ctrl+Z, which goes on to the
// run before it on its next press, never silently.
TEST_F(Run_history_test, CtrlZSaysTheNewestRecordIsHeldThenGoesOnToTheRunBefore)
{
    class Holding_folder : public State_folder {
    public:
        Holding_folder(std::unique_ptr<State_folder> real, const std::string& held)
            : real_(std::move(real)),
              held_(held)
        {}
        std::unique_ptr<State_file> Create(const std::string& name) override { return real_->Create(name); }
        std::unique_ptr<State_file> Open(const std::string& name, Locking locking) override
        {
            return name == held_ ? nullptr : real_->Open(name, locking);
        }
        std::vector<std::string> Names(std::string_view prefix) override { return real_->Names(prefix); }
        std::string Path() const override { return real_->Path(); }

    private:
        std::unique_ptr<State_folder> real_;
        std::string held_;
    };
    Temp_directory older;
    const std::string newest = Run_in_older_then_in_folder(older);
    Run_history holding([&] { return std::make_unique<Holding_folder>(Open_state_folder_at(state.path()), newest); });

    const std::vector<History_entry> entries = holding.Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_TRUE(entries[0].busy);
    EXPECT_EQ(History_row_texts(entries[0]).at(1), "ouvert par un autre programme");
    Recording_run_window restarted;
    Run_record fresh;
    EXPECT_THROW(Undo_newest_run(restarted, file_system, fresh, holding), Record_busy_error);
    EXPECT_EQ(older.Names(), Names{"o_2010"});
    Undo_newest_run(restarted, file_system, fresh, holding);
    EXPECT_EQ(older.Names(), Names{"o_2009"});
    EXPECT_EQ(folder.Names(), Names{"n_2010"});
}

#ifdef _WIN32
// The same with a real hold: another program opens the newest record with
// no sharing, or with read sharing only.
TEST_F(Run_history_test, RecordHeldByAnotherProgramIsListedAndSaid)
{
    Temp_directory older;
    const std::string newest = Run_in_older_then_in_folder(older);
    for (const DWORD sharing : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
        const HANDLE held = CreateFileW(Wide_string_of(Record_path(newest)).c_str(), GENERIC_READ, sharing, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        // Open in another program, not held by a run of Quillot's.
        const std::vector<History_entry> entries = Restarted_history().Entries();
        ASSERT_EQ(entries.size(), 2U) << "sharing " << sharing;
        EXPECT_TRUE(entries[0].busy) << "sharing " << sharing;
        EXPECT_FALSE(entries[0].in_progress) << "sharing " << sharing;
        Recording_run_window restarted;
        Run_record fresh;
        Run_history history_now = Restarted_history();
        EXPECT_THROW(Undo_newest_run(restarted, file_system, fresh, history_now), Record_busy_error)
            << "sharing " << sharing;
        EXPECT_EQ(older.Names(), Names{"o_2010"}) << "sharing " << sharing;
        CloseHandle(held);
    }
}
#endif

// A state line cut part-way (a power cut keeps what the system had written)
// is followed by one on a line of its own: the record stays readable and an
// undo stopped part-way is gone on with.
TEST_F(Run_history_test, StateWrittenAfterACutLineKeepsTheRecordReadable)
{
    for (int index = 0; index < 6; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    const auto before = Names_and_contents(folder);
    Run_recorded(history);
    const std::string id = Restarted_history().Entries().at(0).id;
    std::string content = state.Content(id);
    testing::Write_file(Record_path(id), content + "u 6 3 - 0 9f3");

    Recording_run_window stopped;
    int progress = 0;
    stopped.on_progress = [&](Recording_run_window& shown, const Run_record&) { shown.stop = ++progress > 3; };
    Run_record fresh;
    Run_history restarted = Restarted_history();
    Undo_newest_run(stopped, file_system, fresh, restarted);
    ASSERT_TRUE(Restarted_history().Entries().at(0).readable) << state.Content(id);

    Undo_after_restart();
    EXPECT_EQ(Names_and_contents(folder), before);
}

// The record each version of the program wrote of a run killed after its
// first progress line (a_2009 said renamed, b_2009 renamed past it, c_2009
// never reached), made out for the folder at folder_path: its path and
// identity, and every check, filled in.
std::string Record_of_version(int version, const Open_folder& open, const std::string& folder_written = {})
{
    std::string text(testing::record_of_version[version - 1]);
    std::string path = folder_written.empty() ? open.Full_path() + native_path_style.separator : folder_written;
    for (std::size_t at = 0; (at = path.find('\\', at)) != std::string::npos; at += 2)
        path.insert(at, 1, '\\');
    const auto fill = [&](std::string_view field, const std::string& value) {
        text.replace(text.find(field), field.size(), value);
    };
    fill("{FOLDER}", path);
    fill("{DEVICE}", std::to_string(open.Identity().device));
    fill("{INODE}", std::to_string(open.Identity().inode));
    if (version >= 2)
        fill("{BORN}", std::to_string(open.Birth_time()));
    std::string filled;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (line.ends_with(" {CHECK}")) {
            line.erase(line.size() - 7);
            const bool over_all_before = line == "heading " || line == "check ";
            line += Checksum_of(over_all_before ? filled : line.substr(0, line.size() - 1));
        }
        filled += line + '\n';
    }
    return filled;
}

// A record the other system's Quillot wrote in a shared state folder (a
// Linux window and a Windows one through wine's drive): listed as such,
// never offered, passed over by Ctrl+Z.
TEST_F(Run_history_test, RecordOfTheOtherSystemIsListedAsSuchAndNeverOffered)
{
    folder.Create_file("a_2009");
    Run_recorded(history);
    const std::string own = Restarted_history().Entries().at(0).id;
    const std::string other_folder = native_path_style.separator == '/' ? "C:\\Photos\\" : "/home/u/photos/";
    testing::Write_file(Record_path("run-99999999999999999-0"),
                        Record_of_version(4, *file_system.Open_folder_at(folder.path()), other_folder));

    const std::vector<History_entry> entries = Restarted_history().Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_TRUE(entries[0].of_other_system);
    EXPECT_FALSE(entries[0].Can_take_back());
    EXPECT_EQ(History_row_texts(entries[0]).back(), ui_text::of_other_system);
    EXPECT_FALSE(entries[1].of_other_system);
    Undo_after_restart();
    EXPECT_EQ(folder.Names(), Names{"a_2009"}) << "Ctrl+Z went on to this system's own run " << own;
}

// A record of each earlier version, taken back whole or by an undo stopped
// part-way and then gone on with after a restart: each state written then
// is read back, the history tells the run taken back, every file back.
TEST_F(Run_history_test, RecordOfEachVersionIsTakenBackAndStaysReadable)
{
    for (const int version : {1, 2, 3, 4}) {
        for (const bool stopped_first : {false, true}) {
            const std::string label = "version " + std::to_string(version) + (stopped_first ? ", stopped" : "");
            history.Forget_all();
            for (const std::string& name : folder.Names())
                std::filesystem::remove(folder.File_path(name));
            folder.Create_file("a_2010", "a_2009");
            folder.Create_file("b_2010", "b_2009");
            folder.Create_file("c_2009");
            const std::string id = "run-00000000000000001-0";
            testing::Write_file(Record_path(id),
                                Record_of_version(version, *file_system.Open_folder_at(folder.path())));
            const History_entry killed = Restarted_history().Entries().at(0);
            ASSERT_TRUE(killed.readable) << label;
            EXPECT_FALSE(killed.ended) << label;
            EXPECT_EQ(killed.renamed_files, 1U) << label;
            if (stopped_first) {
                Recording_run_window stopped;
                stopped.on_progress = [](Recording_run_window& shown, const Run_record& progress) {
                    shown.stop = progress.rows_maybe_done == 2;
                };
                Run_record fresh;
                Run_history restarted = Restarted_history();
                Undo_newest_run(stopped, file_system, fresh, restarted);
                const History_entry entry = Restarted_history().Entries().at(0);
                ASSERT_TRUE(entry.readable) << label << "\n" << state.Content(id);
                EXPECT_TRUE(entry.Ctrl_z_takes_back()) << label;
                EXPECT_TRUE(folder.Content("b_2010") == "b_2009") << label;
            }
            Undo_after_restart();
            EXPECT_EQ(folder.Names(), (Names{"a_2009", "b_2009", "c_2009"})) << label;
            EXPECT_EQ(folder.Content("b_2009"), "b_2009") << label;
            const History_entry entry = Restarted_history().Entries().at(0);
            ASSERT_TRUE(entry.readable) << label << "\n" << state.Content(id);
            EXPECT_EQ(entry.taken_back, Taken_back::whole) << label;
            EXPECT_EQ(Undo_after_restart().messages.at(0).first, ui_text::nothing_to_take_back_text) << label;
        }
    }
}

// A run killed before any progress line counted a file, then an undo
// stopped after giving back some of them: the rows it has not looked at are
// still the run's to take back, by Ctrl+Z as by the history window, and the
// history still says that the run was cut short.
TEST_F(Run_history_test, KilledRunWhoseUndoWasStoppedEarlyIsStillTakenBack)
{
    constexpr int file_count = 10;
    for (int index = 0; index < file_count; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    const auto before = Names_and_contents(folder);
    window.progress_answers = false;  // no progress line reaches the record
    file_system.before_rename = [](int rename, std::string_view, std::string_view) {
        if (rename == 6)
            throw Killed{};
    };
    EXPECT_THROW(Run_recorded(history), Killed);
    file_system.before_rename = [](int, std::string_view, std::string_view) {};

    Recording_run_window stopped;
    stopped.on_progress = [](Recording_run_window& shown, const Run_record& progress) {
        shown.stop = progress.rows_maybe_done > 0 && progress.rows_maybe_done <= 3;
    };
    Run_record fresh;
    Run_history restarted = Restarted_history();
    Undo_newest_run(stopped, file_system, fresh, restarted);
    ASSERT_NE(Names_and_contents(folder), before) << "the undo stopped before giving back every file";

    const History_entry entry = Restarted_history().Entries().at(0);
    EXPECT_TRUE(entry.Can_take_back());
    EXPECT_TRUE(entry.Ctrl_z_takes_back());
    EXPECT_EQ(History_row_texts(entry).at(3), "0 ou plus (interrompu)");
    Undo_after_restart();
    EXPECT_EQ(Names_and_contents(folder), before);
}

TEST_F(Run_history_test, DamagedRecordIsUnreadableAndRenamesNothing)
{
    folder.Create_file("a_2009");
    folder.Create_file("b_2009");
    Run_recorded(history);
    const auto renamed = Names_and_contents(folder);
    const std::string id = Restarted_history().Entries()[0].id;
    const std::string good = state.Content(id);
    const std::size_t names_start = good.find("\nrows ") + 1;
    const std::size_t check = good.find("\ncheck ");

    struct Damage {
        const char* label;
        std::function<std::string(std::string)> apply;
    };
    auto flip = [](std::size_t at) {
        return [at](std::string text) {
            text.at(at) ^= 0x04;
            return text;
        };
    };
    auto replace = [](std::string from, std::string to) {
        return [from, to](std::string text) {
            text.replace(text.find(from), from.size(), to);
            return text;
        };
    };
    const Damage damages[] = {
        {"foreign version", replace("record 3", "record 9")},
        {"an option unknown", replace("options -", "options every")},
        {"options out of order", replace("options -", "options regex all")},
        {"a byte of the time", flip(good.find("time ") + 6)},
        {"a byte of the folder", flip(good.find("folder ") + 8)},
        {"a byte of a name", flip(good.find('\n', names_start) + 2)},
        {"a byte of the check", flip(check + 8)},
        {"a byte of a state line", flip(good.size() - 4)},
        {"huge row count", replace("rows 2", "rows 99999999999999999999")},
        {"names longer than the file", replace("rows 2 ", "rows 2 9")},
        {"a name with a separator", replace("a_2009\n", "./_200\n")},
        {"no state but a bad one", [](std::string text) { return text + "e 2 2 - 0000000000000000\n"; }},
    };
    std::vector<std::pair<std::string, std::string>> cases;
    for (const Damage& damage : damages)
        cases.emplace_back(damage.label, damage.apply(good));
    // Truncated in every field of the heading; a record cut in its rows is
    // another test's.
    for (std::size_t cut = 5; cut < names_start; cut += 5)
        cases.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));

    for (const auto& [label, text] : cases) {
        testing::Write_file(Record_path(id), text);
        EXPECT_EQ(Restarted_history().Entries().size(), 1U) << label;
        // Ctrl+Z says it cannot take the run back, once; its next press
        // passes it over, and there is nothing else to take back.
        Recording_run_window restarted;
        Run_record fresh;
        Run_history restarted_history = Restarted_history();
        EXPECT_TRUE(Has_run_to_take_back(fresh, restarted_history)) << label;
        EXPECT_THROW(Undo_newest_run(restarted, file_system, fresh, restarted_history), Unreadable_record_error)
            << label;
        ASSERT_EQ(restarted_history.Entries().size(), 1U) << label;
        EXPECT_FALSE(restarted_history.Entries()[0].readable) << label << ": shown unreadable once read whole";
        EXPECT_FALSE(Has_run_to_take_back(fresh, restarted_history)) << label;
        Undo_newest_run(restarted, file_system, fresh, restarted_history);
        ASSERT_EQ(restarted.messages.size(), 1U) << label;
        EXPECT_EQ(restarted.messages[0].first, ui_text::nothing_to_take_back_text) << label << "\n" << text;
        EXPECT_EQ(Names_and_contents(folder), renamed) << label;
        EXPECT_THROW(Undo_recorded_run(restarted, file_system, fresh, restarted_history, id), Unreadable_record_error)
            << label;
        EXPECT_EQ(Names_and_contents(folder), renamed) << label;
    }
}

// Each mode's run is written with its texts and options, read back as
// written, shown with its options, and taken back after a restart by the
// recorded rule, whatever the window's options are then.
TEST_F(Run_history_test, RunOfEachModeIsTakenBackAfterARestartByItsOwnRule)
{
    struct Mode {
        Rule_options options;
        std::string search;
        std::string replacement;
        std::string shown;
    };
    const Mode modes[] = {
        {{.every_occurrence = true}, "_", " ", "«\u00a0_\u00a0» → «\u00a0 \u00a0» (toutes les occurrences)"},
        {{.ignore_case = true}, "é", "E", "«\u00a0é\u00a0» → «\u00a0E\u00a0» (casse ignorée)"},
        {{.every_occurrence = true, .ignore_case = true, .regular_expression = true},
         R"((\d)(?<x>[a-z]))",
         "${x}$1$$",
         "«\u00a0(\\d)(?<x>[a-z])\u00a0» → «\u00a0${x}$1$$\u00a0» (toutes les occurrences, casse ignorée, expression "
         "régulière)"},
        {{.fields = true, .part = Name_part::stem},
         "",
         "{n:01}_{name}",
         "«\u00a0\u00a0» → «\u00a0{n:01}_{name}\u00a0» (numéros et dates, nom sans l'extension)"},
        // Not a change of case alone, which wine does not make on the disk.
        {{.regular_expression = true, .name_case = Name_case::upper, .part = Name_part::extension},
         "^t",
         "\\U$0$0",
         "«\u00a0^t\u00a0» → «\u00a0\\U$0$0\u00a0» (expression régulière, en majuscules, extension seule)"},
        {{.name_case = Name_case::each_word}, "_", "-", "«\u00a0_\u00a0» → «\u00a0-\u00a0» (chaque mot en capitale)"},
    };
    const Names names = {"É_1a_2B_x.txt", "été_3c.txt", "plain"};
    for (const Mode& mode : modes) {
        Temp_directory here;
        for (const std::string& name : names)
            here.Create_file(name);
        const auto before = Names_and_contents(here);
        window.directory = here.path();
        window.search = mode.search;
        window.replacement = mode.replacement;
        window.options = mode.options;
        Run_recorded(history);
        ASSERT_NE(Names_and_contents(here), before) << mode.shown;
        const History_entry entry = Restarted_history().Entries().at(0);
        EXPECT_EQ(entry.search, mode.search);
        EXPECT_EQ(entry.replacement, mode.replacement);
        EXPECT_EQ(entry.options, mode.options) << mode.shown;
        EXPECT_EQ(History_row_texts(entry).at(2), mode.shown);
        window.options = {};
        Undo_after_restart();
        EXPECT_EQ(Names_and_contents(here), before) << mode.shown;
    }
}

// A run killed before its record was whole renamed nothing: its record is
// dropped, not listed as unreadable for ever.
TEST_F(Run_history_test, RecordCutBeforeItsRowsEndIsDropped)
{
    folder.Create_file("a_2009");
    folder.Create_file("b_2009");
    Run_recorded(history);
    const std::string id = Restarted_history().Entries()[0].id;
    const std::string good = state.Content(id);
    const std::size_t check_end = good.find('\n', good.find("\ncheck ") + 1) + 1;
    const std::size_t rows_start = good.find('\n', good.find("\nheading ") + 1) + 1;
    for (const std::size_t cut : {std::size_t{0}, rows_start, rows_start + 12, check_end - 1}) {
        testing::Write_file(Record_path(id), good.substr(0, cut));
        EXPECT_TRUE(Restarted_history().Entries().empty()) << "cut at " << cut;
        EXPECT_FALSE(std::filesystem::exists(Record_path(id))) << "cut at " << cut;
    }
    testing::Write_file(Record_path(id), good.substr(0, check_end));
    EXPECT_EQ(Restarted_history().Entries().size(), 1U) << "whole rows and check: the run may have renamed";
}

#ifndef _WIN32
Names Sorted_names(const std::string& path)
{
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A record as a run would write it, whatever its rows say, every check right:
// what a forger or a bug could leave, which only the reading's own rules
// keep from renaming.
std::string Crafted_record(const std::string& folder_path, const Folder_identity& identity,
                           const std::string& rows_text, std::size_t rows, std::uint64_t rows_bytes)
{
    std::string heading = "quillot run record 2\ntime 1700000000\nfolder " + folder_path + "\nidentity " +
                          std::to_string(identity.device) + ' ' + std::to_string(identity.inode) +
                          " 0\nsearch 2009\nreplacement 2010\nrows " + std::to_string(rows) + ' ' +
                          std::to_string(rows_bytes) + '\n';
    heading += "heading " + Checksum_of(heading) + '\n';
    Checksum rows_check;
    rows_check.Add(heading);
    rows_check.Add(rows_text);
    const std::string state = "e " + std::to_string(rows) + ' ' + std::to_string(rows) + " - 0";
    return heading + rows_text + "check " + rows_check.Hex() + '\n' + state + ' ' + Checksum_of(state) + '\n';
}

// Names no listing gives (a separator, a dot entry, a NUL, a bad escape),
// in a record whose checks all hold: unreadable, and nothing renamed, in
// the folder or beside it.
TEST_F(Run_history_test, CraftedRecordWithNamesNoListingGivesRenamesNothing)
{
    folder.Create_folder("sub");
    folder.Create_file("y_2010");
    folder.Create_file("sub/x_2010");
    const std::string sub = folder.File_path("sub") + "/";
    const Folder_identity identity = file_system.Open_folder_at(sub)->Identity();
    const char* const names[] = {"../y_2009", "x/_2009", "..", ".", "x_2009\\0", "x_\\q2009", ""};
    for (const char* name : names) {
        const std::string rows = "00000000 " + std::string(name) + "\n";
        testing::Write_file(state.File_path("run-00000000000000001-0"),
                            Crafted_record(sub, identity, rows, 1, rows.size()));
        Recording_run_window restarted;
        Run_record fresh;
        Run_history restarted_history = Restarted_history();
        EXPECT_THROW(Undo_newest_run(restarted, file_system, fresh, restarted_history), Unreadable_record_error)
            << name;
        EXPECT_EQ(folder.Names(), (Names{"sub", "y_2010"})) << name;
        EXPECT_EQ(Sorted_names(sub), (Names{"x_2010"})) << name;
    }
    // The same record with a name a listing gives is taken back: the
    // crafting is right.
    const std::string rows = "00000000 x_2009\n";
    testing::Write_file(state.File_path("run-00000000000000001-0"),
                        Crafted_record(sub, identity, rows, 1, rows.size()));
    Undo_after_restart();
    EXPECT_EQ(Sorted_names(sub), (Names{"x_2009"}));
}

// A heading claiming more rows than any run lists, over a sparse file as
// large as they would take: refused on its heading, never read through.
TEST_F(Run_history_test, RecordClaimingMoreRowsThanARunListsIsUnreadable)
{
    constexpr std::size_t rows = 50'000'001;
    const std::uint64_t rows_bytes = std::uint64_t{rows} * 11;
    const std::string path = state.File_path("run-00000000000000001-0");
    std::string text = Crafted_record(folder.path() + "/", {1, 2}, "", rows, rows_bytes);
    const std::size_t heading_end = text.find("check ");
    testing::Write_file(path, text.substr(0, heading_end));
    std::filesystem::resize_file(path, heading_end + rows_bytes);
    {
        std::ofstream tail(path, std::ios::binary | std::ios::app);
        tail << text.substr(heading_end);
    }
    const std::vector<History_entry> entries = Restarted_history().Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_FALSE(entries[0].readable);
}
#endif

// The history keeps its records within its bound in bytes: a record past
// it, older than the newest, goes when the next run is recorded.
TEST_F(Run_history_test, RecordsPastTheBoundInBytesAreDropped)
{
    folder.Create_file("a_2009");
    Run_recorded(history);
    const std::string oldest = Restarted_history().Entries().at(0).id;
    std::filesystem::resize_file(Record_path(oldest), Run_history::max_bytes + 1);
    window.search = "2010";
    window.replacement = "2011";

    Run_recorded(history);

    const std::vector<History_entry> entries = Restarted_history().Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_NE(entries[0].id, oldest);
}

// Every run can be taken back, also once the window is closed: one whose
// record cannot be written renames nothing and says why.
TEST_F(Run_history_test, WithoutStateFolderNothingIsRenamed)
{
    folder.Create_file("a_2009");
    Run_history nowhere([] { return std::unique_ptr<State_folder>(); });

    EXPECT_EQ(testing::Io_error_code_of([&] { Run_recorded(nowhere); }), io_code::run_not_recorded);

    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(folder.Names(), Names{"a_2009"});
}

// A state folder that refuses every new file, as a full disk does.
class Refusing_state_folder : public State_folder {
public:
    std::unique_ptr<State_file> Create(const std::string&) override { throw Io_error(io_code::disk_full); }
    std::unique_ptr<State_file> Open(const std::string&, Locking) override { return nullptr; }
    std::vector<std::string> Names(std::string_view) override { return {}; }
    std::string Path() const override { return "/home/u/.local/state/quillot"; }
};

TEST_F(Run_history_test, RecordThatCannotBeWrittenRenamesNothingAndSaysWhere)
{
    folder.Create_file("a_2009");
    Run_history full([] { return std::unique_ptr<State_folder>(std::make_unique<Refusing_state_folder>()); });
    std::string message;
    try {
        Run_recorded(full);
    } catch (const Io_error& error) {
        message = error.what();
    }
    EXPECT_TRUE(message.starts_with(ui_text::run_not_recorded)) << message;
    EXPECT_NE(message.find("«\u00a0/home/u/.local/state/quillot\u00a0»"), std::string::npos) << message;
    EXPECT_EQ(folder.Names(), Names{"a_2009"});
}

// Ctrl+Z while another window's run goes on says so and takes nothing back;
// once that run has ended, the next press takes it back, the newest, not
// the window's own older run.
TEST_F(Run_history_test, CtrlZAfterARunGoingOnElsewhereTakesBackThatRunOnceEnded)
{
    Temp_directory older;
    const std::string newest = Run_in_older_then_in_folder(older);
    Run_history pressing = Restarted_history();
    {
        // Held as a window holds its record while its run lasts.
        const std::unique_ptr<State_folder> other_window = Open_state_folder_at(state.path());
        const std::unique_ptr<State_file> held = other_window->Open(newest, State_folder::Locking::now);
        ASSERT_TRUE(held);
        Recording_run_window pressed;
        Run_record fresh;
        EXPECT_THROW(Undo_newest_run(pressed, file_system, fresh, pressing), Run_held_elsewhere_error);
        EXPECT_EQ(older.Names(), Names{"o_2010"});
        EXPECT_EQ(folder.Names(), Names{"n_2010"});
    }
    Recording_run_window pressed;
    Run_record fresh;
    Undo_newest_run(pressed, file_system, fresh, pressing);
    EXPECT_EQ(folder.Names(), Names{"n_2009"});
    EXPECT_EQ(older.Names(), Names{"o_2010"});
}

TEST_F(Run_history_test, TwoWindowsRunningAtOnceBothLandInTheHistory)
{
    folder.Create_file("a_2009");
    Temp_directory other;
    other.Create_file("b_2009");
    Recording_run_window second;
    second.directory = other.path();
    second.search = "2009";
    second.replacement = "2010";
    Run_record second_record;
    Run_history second_history = Restarted_history();
    bool second_ran = false;
    bool first_seen_in_progress = false;
    // The second window's run starts and ends inside the first one's.
    file_system.before_rename = [&](int, std::string_view, std::string_view) {
        if (second_ran)
            return;
        second_ran = true;
        for (const History_entry& entry : Restarted_history().Entries())
            first_seen_in_progress = first_seen_in_progress || entry.in_progress;
        testing::Hooked_file_system second_file_system;
        Run_rename(second, second_file_system, second_record, &second_history);
    };

    Run_recorded(history);

    EXPECT_TRUE(first_seen_in_progress);
    const std::vector<History_entry> entries = Restarted_history().Entries();
    ASSERT_EQ(entries.size(), 2U);
    std::vector<std::string> folders = {entries[0].folder_path, entries[1].folder_path};
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> expected = {record.folder_path, second_record.folder_path};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folders, expected);
    Undo_after_restart();
    Undo_after_restart();
    EXPECT_EQ(folder.Names(), Names{"a_2009"});
    EXPECT_EQ(other.Names(), Names{"b_2009"});
}

#ifndef _WIN32
// A folder path near the system's bound makes a heading longer than most:
// its run is listed and taken back like any other.
TEST_F(Run_history_test, RunInAFolderOfAVeryLongPathIsTakenBack)
{
    std::string deep = folder.path();
    while (deep.size() < 4040) {
        deep += "/" + std::string(std::min<std::size_t>(240, 4040 - deep.size() - 1), 'd');
        std::filesystem::create_directory(deep);
    }
    testing::Write_file(deep + "/a_2009", "a");
    window.directory = deep;
    Run_recorded(history);
    ASSERT_EQ(window.found.size(), 1U);

    const std::vector<History_entry> entries = Restarted_history().Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_TRUE(entries[0].readable);
    EXPECT_EQ(entries[0].folder_path, deep + "/");
    EXPECT_EQ(Undo_after_restart().messages.at(0).first, std::string(ui_text::undo_message_text) + "1");
    EXPECT_TRUE(std::filesystem::exists(deep + "/a_2009"));
}
#endif

TEST_F(Run_history_test, KeepsTheNewestRunsWithinItsBound)
{
    folder.Create_file("a_2009");
    for (std::size_t run = 0; run < Run_history::max_runs + 3; ++run) {
        Run_recorded(history);
        std::swap(window.search, window.replacement);
    }
    const std::vector<History_entry> entries = Restarted_history().Entries();
    ASSERT_EQ(entries.size(), Run_history::max_runs);
    EXPECT_EQ(entries.front().search, window.replacement) << "the newest stays";
}

// Dropping old runs opens every record: the window answers between them,
// not only once all are done.
TEST_F(Run_history_test, WindowAnswersWhileOldRunsAreDropped)
{
    folder.Create_file("a_2009");
    for (std::size_t run = 0; run < Run_history::max_runs + 3; ++run) {
        Run_recorded(history);
        std::swap(window.search, window.replacement);
    }
    const auto records_on_disk = [&] {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(state.path()))
            count += entry.path().filename().string().starts_with("run-") ? 1 : 0;
        return count;
    };
    std::vector<std::size_t> seen;
    window.on_progress = [&](Recording_run_window&, const Run_record&) { seen.push_back(records_on_disk()); };
    Run_recorded(history);
    const std::size_t all = Run_history::max_runs + 4;
    EXPECT_NE(std::find_if(seen.begin(), seen.end(),
                           [&](std::size_t count) { return count < all && count > Run_history::max_runs; }),
              seen.end())
        << "the window never answered while old runs were dropped";
}

// The record, the run's end and the undo's end are each on the disk for
// good before the run goes on; after a million renames such a flush may
// wait for the file system's whole journal. The window answers meanwhile.
TEST_F(Run_history_test, WindowAnswersWhileTheRecordAndEachEndAreFlushed)
{
    folder.Create_file("a_2009");
    Flush_watching_folder* watching = nullptr;
    Run_history watched_history([&] {
        auto folder = std::make_unique<Flush_watching_folder>(Open_state_folder_at(state.path()));
        watching = folder.get();
        return folder;
    });
    window.on_progress = [&](Recording_run_window&, const Run_record&) { watching->Window_answered(); };
    Run_recorded(watched_history);
    ASSERT_EQ(watching->Flushes(), 2) << "the record, then the run's end";
    EXPECT_EQ(watching->Flushes_answered_during(), (std::set<int>{1, 2}));

    Undo_newest_run(window, file_system, record, watched_history);
    ASSERT_EQ(watching->Flushes(), 3) << "then the undo's end";
    EXPECT_EQ(watching->Flushes_answered_during(), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(folder.Names(), Names{"a_2009"});
}

TEST_F(Run_history_test, ForgetAllLeavesAnEmptyHistory)
{
    folder.Create_file("a_2009");
    Run_recorded(history);
    Restarted_history().Forget_all();
    EXPECT_TRUE(Restarted_history().Entries().empty());
    EXPECT_FALSE(Restarted_history().Has_runs());
    EXPECT_EQ(folder.Names(), Names{"a_2010"});
}

}  // namespace
}  // namespace quillot
