// SPDX-License-Identifier: GPL-3.0-or-later
// What recovery may do with a journal a killed run left: act only on names it
// can prove it made, in the folder it made them in, and keep what it could
// not put right.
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

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillot {
namespace {

using testing::Temp_directory;
using Names = std::vector<std::string>;
using Kind = Journal_record::Kind;

std::string Hex_of(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 0xf];
    }
    return hex;
}

Folder_identity Identity_of(const std::string& path)
{
    struct stat status;
    stat(path.c_str(), &status);
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// As a journal made now is named.
std::string Journal_name()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return "journal-" + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) + "-0";
}

std::string Now_text()
{
    return std::to_string(time(nullptr));
}

class Crash_journal : public ::testing::Test {
protected:
    Crash_journal() { setenv("XDG_STATE_HOME", state.path().c_str(), 1); }
    ~Crash_journal() override
    {
        unsetenv("XDG_STATE_HOME");
        testing::before_each_call = [] {};
        testing::folding_case = false;
    }

    std::string Journals_folder() const { return state.path() + "/quillot"; }

    // A journal as a killed run leaves it, written byte by byte by the test:
    // for folder_path, with the records' lines and whatever else is given.
    void Leave_journal(const std::string& name, const std::string& folder_path, Folder_identity identity,
                       const std::string& body) const
    {
        std::filesystem::create_directories(Journals_folder());
        testing::Write_file(Journals_folder() + "/" + name, "quillot rename journal 3\nfolder " + Hex_of(folder_path) +
                                                                "\nidentity " + std::to_string(identity.device) + ' ' +
                                                                std::to_string(identity.inode) + '\n' + body);
    }
    void Leave_journal(const std::string& body) const
    {
        Leave_journal(Journal_name(), folder.path(), Identity_of(folder.path()), body);
    }

    std::vector<Crash_repair> Put_right(const Rename_system_calls& calls = Real_rename_system_calls()) const
    {
        const int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
        std::vector<Crash_repair> repairs = Folder_renamer(descriptor, calls).Put_right_killed_renames();
        close(descriptor);
        return repairs;
    }

    Names Journals() const
    {
        Names names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Journals_folder(), error))
            if (entry.path().filename().string().starts_with("journal-"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    Temp_directory state;
    Temp_directory folder;
};

// A case-only rename whose second step fails, and whose step back fails too
// (another program took the old name meanwhile): the file is under a name
// of ours, the message says which, and the journal keeps its record until
// the next opening puts it back.
TEST_F(Crash_journal, FileLeftUnderTemporaryNameIsNamedAndItsRecordKept)
{
    using namespace testing;
    folding_case = true;
    folder.Create_file("f76_abc", "photo");
    int renames = 0;
    Rename_system_calls calls = with_flag;
    static int* rename_count = nullptr;
    static const Temp_directory* neighbour_folder = nullptr;
    rename_count = &renames;
    neighbour_folder = &folder;
    calls.rename_noreplace = [](int f, const char* a, const char* b) {
        // Once the file is under the name of ours, a neighbour takes its
        // old name, which on this file system is also its new one.
        if ((*rename_count)++ == 2)
            neighbour_folder->Create_file("f76_abc", "neighbour");
        // Past the case-only rename, a file system without the flag.
        if (*rename_count > 4)
            return Refused(EINVAL);
        return Watched_rename_noreplace(f, a, b);
    };
    folder.Create_file("other", "other");
    const int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    std::string message;
    int code = 0;
    {
        Folder_renamer renamer(descriptor, calls);
        try {
            renamer.Rename("f76_abc", "F76_ABC");
        } catch (const Io_error& error) {
            message = error.what();
            code = error.code();
        }
        folding_case = false;
        // An undo goes on with the next file, through a journal of its own
        // steps: the record of the file left behind stays.
        renamer.Rename("other", "other_2");
    }
    close(descriptor);
    std::filesystem::remove(folder.File_path("other_2"));

    EXPECT_EQ(code, io_code::already_exists);
    Names names = folder.Names();
    ASSERT_EQ(names.size(), 2U);
    const std::string temporary = names[0] == "f76_abc" ? names[1] : names[0];
    EXPECT_TRUE(temporary.starts_with(".quillot-")) << temporary;
    EXPECT_EQ(folder.Content(temporary), "photo");
    EXPECT_NE(message.find("«\u00a0f76_abc\u00a0» est maintenant sous le nom «\u00a0" + temporary + "\u00a0»"),
              std::string::npos)
        << message;
    ASSERT_EQ(Journals().size(), 1U) << "the record of the file left under our name is kept";

    std::filesystem::remove(folder.File_path("f76_abc"));
    const std::vector<Crash_repair> repairs = Put_right();
    EXPECT_EQ(folder.Names(), Names{"f76_abc"});
    EXPECT_EQ(folder.Content("f76_abc"), "photo");
    ASSERT_EQ(repairs.size(), 1U);
    EXPECT_EQ(repairs[0], (Crash_repair{Crash_repair::Kind::given_back, temporary, "f76_abc"}));
    EXPECT_TRUE(Journals().empty());
}

// Stick A killed mid-rename, then stick B mounted at the same path: B's own
// files under the journal's names are not ours and stay; the journal waits
// for A, and puts A right when A is back.
TEST_F(Crash_journal, AnotherFolderAtThePathIsLeftAloneAndTheJournalWaitsForItsOwn)
{
    Temp_directory elsewhere;
    const std::string stick_a = elsewhere.File_path("a");
    folder.Create_file("photo_2009", "A's photo");
    testing::Create_stamped_file(folder.File_path("photo_2010"), 700000000);
    folder.Create_file(".quillot-00bb", "A's notes");
    Leave_journal(Journal_line_of({Kind::reservation, {"photo_2009", "photo_2010", "700000000", Now_text()}}) +
                  Journal_line_of({Kind::temporary, {"notes_2009", ".quillot-00bb", "notes_2010"}}));
    std::filesystem::rename(folder.path(), stick_a);
    // Stick B, at the same path: an empty file under the reserved name, a
    // file of its own under the temporary name's pattern.
    std::filesystem::create_directory(folder.path());
    folder.Create_file("photo_2009", "B's photo");
    folder.Create_file("photo_2010", "");
    folder.Create_file(".quillot-00cc", "B's file");
    const Names b_names = folder.Names();

    EXPECT_TRUE(Put_right().empty());
    EXPECT_EQ(folder.Names(), b_names);
    EXPECT_EQ(folder.Content("photo_2010"), "");
    EXPECT_EQ(Journals().size(), 1U) << "A's journal is kept for A";

    std::filesystem::remove_all(folder.path());
    std::filesystem::rename(stick_a, folder.path());
    EXPECT_EQ(Put_right().size(), 2U);
    EXPECT_EQ(folder.Names(), (Names{"notes_2009", "photo_2009"}));
    EXPECT_EQ(folder.Content("notes_2009"), "A's notes");
    EXPECT_TRUE(Journals().empty());
}

// The guards of recovery, each against what it keeps from harm.
TEST_F(Crash_journal, RecoveryActsOnlyOnWhatItCanProveItsOwn)
{
    struct Case {
        const char* label;
        std::function<void(const Temp_directory&)> arrange;
        std::vector<Journal_record> records;
        Names names_after;
    };
    const std::string old_time = std::to_string(time(nullptr) - 3600);
    const Case cases[] = {
        // A file of the user's under the reserved name, with content of its own.
        {"user's file under the reserved name",
         [](const Temp_directory& f) {
             f.Create_file("old", "old");
             f.Create_file("new", "user's");
         },
         {{Kind::reservation, {"old", "new", "700000002", Now_text()}}},
         {"new", "old"}},
        // The stamp alone proves nothing of a file that holds bytes.
        {"user's file bearing the stamp",
         [](const Temp_directory& f) {
             f.Create_file("old", "old");
             testing::Create_stamped_file(f.File_path("new"), 700000002, "user's");
         },
         {{Kind::reservation, {"old", "new", "700000002", Now_text()}}},
         {"new", "old"}},
        // An empty file of the user's, made long before the journal's record.
        {"user's empty file made before",
         [](const Temp_directory& f) {
             f.Create_file("old", "old");
             testing::Create_stamped_file(f.File_path("new"), time(nullptr) - 7200);
         },
         {{Kind::reservation, {"old", "new", "700000004", old_time}}},
         {"new", "old"}},
        // An empty file whose time is the stamp's but for seconds.
        {"empty file near the stamp",
         [](const Temp_directory& f) {
             f.Create_file("old", "old");
             testing::Create_stamped_file(f.File_path("new"), 700000006 + 8);
         },
         {{Kind::reservation, {"old", "new", "700000006", old_time}}},
         {"new", "old"}},
        // The stamp read back where FAT's local time is two hours ahead.
        {"stamped reservation read in another time zone",
         [](const Temp_directory& f) {
             f.Create_file("old", "old");
             testing::Create_stamped_file(f.File_path("new"), 700000008 + 2 * 3600);
         },
         {{Kind::reservation, {"old", "new", "700000008", old_time}}},
         {"old"}},
        // Killed between the reservation's making and its stamp, the old
        // name gone: the file was not renamed over an empty file of ours.
        {"empty reserved name whose old name is gone",
         [](const Temp_directory& f) { f.Create_file("new", ""); },
         {{Kind::reservation, {"old", "new", "700000010", Now_text()}}},
         {"new"}},
        // Killed between the making and the stamp, the old name there.
        {"empty reservation of ours",
         [](const Temp_directory& f) {
             f.Create_file("old", "old");
             f.Create_file("new", "");
         },
         {{Kind::reservation, {"old", "new", "700000012", Now_text()}}},
         {"old"}},
        // Accented names are not one entry in two cases.
        {"accented names",
         [](const Temp_directory& f) {
             f.Create_file("Noël.txt", "noël");
             testing::Create_stamped_file(f.File_path("Noèl.txt"), 700000014);
         },
         {{Kind::reservation, {"Noël.txt", "Noèl.txt", "700000014", Now_text()}}},
         {"Noël.txt"}},
        // Killed between the making and the stamp of a reservation for an
        // accented name: "ë" and "è" are no case pair, so it is ours.
        {"empty reservation for an accented name",
         [](const Temp_directory& f) {
             f.Create_file("Noël.txt", "noël");
             f.Create_file("Noèl.txt", "");
         },
         {{Kind::reservation, {"Noël.txt", "Noèl.txt", "700000016", Now_text()}}},
         {"Noël.txt"}},
        // The user's empty file renamed over a stamped reservation, the
        // run killed before its journal was cut back, the old name made
        // again by a program: only the stamp could prove the file ours.
        {"user's empty file renamed over a stamped reservation",
         [](const Temp_directory& f) {
             f.Create_file("old", "");
             f.Create_file("new", "");
         },
         {{Kind::reservation, {"old", "new", "700000018", Now_text()}}, {Kind::stamped, {"old", "new"}}},
         {"new", "old"}},
        // A neighbour's empty file made under the new name three seconds
        // before the record: no reservation of ours is made before it.
        {"neighbour's empty file made just before the record",
         [](const Temp_directory& f) {
             f.Create_file("old", "old");
             testing::Create_stamped_file(f.File_path("new"), time(nullptr) - 3);
         },
         {{Kind::reservation, {"old", "new", "700000020", Now_text()}}},
         {"new", "old"}},
        // A name outside the folder is never acted on.
        {"a name outside the folder",
         [](const Temp_directory& f) { f.Create_file("old", "old"); },
         {{Kind::temporary, {"old", "../victim", "new"}}},
         {"old"}},
    };
    for (const Case& c : cases) {
        Temp_directory round;
        c.arrange(round);
        std::filesystem::create_directories(Journals_folder());
        std::string lines;
        for (const Journal_record& record : c.records)
            lines += Journal_line_of(record);
        Leave_journal(Journal_name(), round.path(), Identity_of(round.path()), lines);
        testing::Write_file(round.path() + "/../victim", "victim");
        const int descriptor = open(round.path().c_str(), O_RDONLY | O_DIRECTORY);
        Folder_renamer(descriptor).Put_right_killed_renames();
        close(descriptor);
        EXPECT_EQ(round.Names(), c.names_after) << c.label;
        EXPECT_TRUE(std::filesystem::exists(round.path() + "/../victim")) << c.label;
        std::filesystem::remove(round.path() + "/../victim");
        std::filesystem::remove_all(Journals_folder());
    }
}

// Hard links where the file system folds case: "photo" and "Photo" are one
// entry with one link, and dropping either name would lose the file.
TEST_F(Crash_journal, OneEntryUnderTwoSpellingsIsNeverUnlinked)
{
    Rename_system_calls one_entry = Real_rename_system_calls();
    one_entry.status = [](int, const char*, File_status& status) {
        status = {1, 42, 5, 1, 0};
        return 0;
    };
    one_entry.unlink = [](int, const char*) { return ADD_FAILURE() << "a name was unlinked", 0; };
    Leave_journal(Journal_line_of({Kind::link, {"photo", "PHOTO"}}));
    EXPECT_TRUE(Put_right(one_entry).empty());
}

// Where the file system folds case, "Photo" is the user's empty "photo":
// an empty file under a reserved name that is the old one in another case
// is never taken for a reservation.
TEST_F(Crash_journal, EmptyFileUnderTheOldNameInAnotherCaseIsNeverRemoved)
{
    testing::folding_case = true;
    folder.Create_file("photo", "");
    Leave_journal(Journal_line_of({Kind::reservation, {"photo", "Photo", "700000018", Now_text()}}));
    EXPECT_TRUE(Put_right(testing::with_flag).empty());
    EXPECT_EQ(folder.Names(), Names{"photo"});
}

// A driver's stale lookup shows an old name that is gone: the file was
// renamed over the reservation already, and is not removed with it.
TEST_F(Crash_journal, StaleLookupOfTheOldNameNeverRemovesTheRenamedFile)
{
    Rename_system_calls stale = Real_rename_system_calls();
    stale.status = [](int folder, const char* name, File_status& status) {
        if (std::string_view(name) == "old") {
            status = {1, 7, 0, 1, time(nullptr)};
            return 0;
        }
        return Real_rename_system_calls().status(folder, name, status);
    };
    folder.Create_file("new", "");  // the user's empty file, just renamed here
    Leave_journal(Journal_line_of({Kind::reservation, {"old", "new", "700000020", Now_text()}}));
    EXPECT_TRUE(Put_right(stale).empty());
    EXPECT_EQ(folder.Names(), Names{"new"});
}

// A driver's stale lookup still shows the stamped reservation the user's
// file was renamed over: the file there now is the user's, and stays.
TEST_F(Crash_journal, StaleLookupOfTheReservationNeverRemovesTheFileRenamedOverIt)
{
    Rename_system_calls stale = Real_rename_system_calls();
    stale.status = [](int folder, const char* name, File_status& status) {
        if (std::string_view(name) == "new") {
            status = {1, 7, 0, 1, 700000022};
            return 0;
        }
        return Real_rename_system_calls().status(folder, name, status);
    };
    folder.Create_file("new", "photo");  // renamed over the reservation
    Leave_journal(Journal_line_of({Kind::reservation, {"old", "new", "700000022", Now_text()}}));
    EXPECT_TRUE(Put_right(stale).empty());
    EXPECT_EQ(folder.Content("new"), "photo");
}

// Damage in a journal costs the damaged record only; what lies past a
// journal's bounds is not read; a pipe among the journals holds nothing up.
TEST_F(Crash_journal, DamagedHugeOrStrangeJournalsNeitherHideNorHang)
{
    folder.Create_file(".quillot-00dd", "notes");
    folder.Create_file(".quillot-00ee", "far");
    std::string damaged = Journal_line_of({Kind::temporary, {"a", ".quillot-0001", "b"}});
    damaged[3] ^= 1;
    const std::string padding(70 * 1024, '#');
    Leave_journal(damaged + "half a rec" + "\n" +
                  Journal_line_of({Kind::temporary, {"notes", ".quillot-00dd", "notes_2"}}) + padding + "\n" +
                  Journal_line_of({Kind::temporary, {"far", ".quillot-00ee", "far_2"}}));
    ASSERT_EQ(mkfifo((Journals_folder() + "/journal-00000000000000000-9").c_str(), 0600), 0);

    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        Put_right();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "recovery hung on the pipe";
    EXPECT_EQ(folder.Names(), (Names{".quillot-00ee", "notes"})) << "the record past the bound is not read";
}

// A run in another folder reads this folder's journal at the moment: this
// folder's recovery waits for it rather than skip it.
TEST_F(Crash_journal, JournalHeldAMomentByAnotherRunIsWaitedFor)
{
    folder.Create_file(".quillot-00ff", "notes");
    const std::string name = Journal_name();
    Leave_journal(name, folder.path(), Identity_of(folder.path()),
                  Journal_line_of({Kind::temporary, {"notes", ".quillot-00ff", "notes_2"}}));
    const int held = open((Journals_folder() + "/" + name).c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        close(held);
    });
    Put_right();
    release.join();
    EXPECT_EQ(folder.Names(), Names{"notes"});
}

// Another window holding the folder's rename lock and stuck (stopped with
// SIGSTOP, say): the run waits for it once, then goes on unlocked, rather
// than waiting again at every file.
TEST_F(Crash_journal, LockHeldElsewhereIsWaitedForOncePerRun)
{
    class Counting_folder : public State_folder {
    public:
        Counting_folder(std::unique_ptr<State_folder> real, int& waits) : real_(std::move(real)), waits_(waits) {}
        std::unique_ptr<State_file> Create(const std::string& name) override { return real_->Create(name); }
        std::unique_ptr<State_file> Open(const std::string& name, Locking locking) override
        {
            waits_ += locking == Locking::briefly && name.starts_with("rename-lock-");
            return real_->Open(name, locking);
        }
        std::vector<std::string> Names(std::string_view prefix) override { return real_->Names(prefix); }
        std::string Path() const override { return real_->Path(); }

    private:
        std::unique_ptr<State_folder> real_;
        int& waits_;
    };
    for (int index = 0; index < 6; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009", "photo");
    const int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    Folder_renamer(descriptor, testing::by_reservation).Rename("f0_2009", "f0_2010");
    std::string lock;
    for (const auto& entry : std::filesystem::directory_iterator(Journals_folder()))
        if (entry.path().filename().string().starts_with("rename-lock-"))
            lock = entry.path().string();
    ASSERT_FALSE(lock.empty());
    const int held = open(lock.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    int waits = 0;
    {
        Folder_renamer renamer(descriptor, testing::by_reservation, [&]() -> std::unique_ptr<State_folder> {
            return std::make_unique<Counting_folder>(Open_state_folder_at(Journals_folder()), waits);
        });
        for (int index = 1; index < 6; ++index)
            renamer.Rename("f" + std::to_string(index) + "_2009", "f" + std::to_string(index) + "_2010");
    }
    close(held);
    close(descriptor);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(folder.Names(), (Names{"f0_2010", "f1_2010", "f2_2010", "f3_2010", "f4_2010", "f5_2010"}));
}

// The state folder removed while the run renames: the journal written now
// is read by no one, and the box says so as for a full disk.
TEST_F(Crash_journal, StateFolderRemovedMidRunIsNoticed)
{
    folder.Create_file("a_2009", "a");
    folder.Create_file("b_2009", "b");
    const int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    Folder_renamer renamer(descriptor, testing::by_reservation);
    renamer.Rename("a_2009", "a_2010");
    EXPECT_FALSE(renamer.Went_without_journal());
    std::filesystem::remove_all(Journals_folder());
    renamer.Rename("b_2009", "b_2010");
    EXPECT_TRUE(renamer.Went_without_journal());
    close(descriptor);
    EXPECT_EQ(folder.Names(), (Names{"a_2010", "b_2010"}));
}

// No state folder to be had (a file where it should be): renames go on,
// and the box says that a kill's leftovers would stay.
TEST_F(Crash_journal, WithoutStateFolderRenamesGoOnAndTheUserIsTold)
{
    testing::Write_file(Journals_folder(), "not a folder");
    folder.Create_file("photo_2009", "photo");
    const int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    Folder_renamer renamer(descriptor, testing::by_reservation);
    EXPECT_FALSE(renamer.Went_without_journal());
    renamer.Rename("photo_2009", "photo_2010");
    EXPECT_TRUE(renamer.Went_without_journal());
    close(descriptor);
    EXPECT_EQ(folder.Names(), Names{"photo_2010"});
    EXPECT_EQ(folder.Content("photo_2010"), "photo");

    class Folder_without_journal : public Open_folder {
    public:
        bool Next(Directory_entry&) override { return false; }
        void Rename(std::string_view, std::string_view) override {}
        Folder_identity Identity() const override { return {}; }
        bool Holds(std::string_view) const override { return false; }
        std::string Full_path() const override { return {}; }
        bool Renamed_without_journal() const override { return true; }
    };
    const Folder_without_journal without;
    EXPECT_EQ(Crash_repairs_text(&without), "\n" + std::string(ui_text::without_journal_text));
}

}  // namespace
}  // namespace quillot
