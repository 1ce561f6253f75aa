// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/posix_rename.h"
#include "rename_core/texts/io_error.h"
#include "support/io_error_code.h"
#include "support/temp_directory.h"
#include "support/watched_rename_calls.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillot {
namespace {

using testing::Temp_directory;
using Names = std::vector<std::string>;

using namespace testing;  // the watched calls and routes

const Rename_system_calls& Real = Real_rename_system_calls();

// What another program does, run before the next system call of the rename.
std::function<void(int call)> neighbour = [](int) {};
// Counts the calls of the current rename; Before_call raises it before handing it on, so the first
// call is 1 and a neighbour waiting for moment n acts just before the nth call.
int calls_made = 0;

// The fixture installs this as before_each_call, and the failing calls below invoke it too. A
// refused call therefore still counts as a moment at which the neighbour may act.
void Before_call()
{
    neighbour(++calls_made);
}

// The comma operator runs Before_call first and then returns what Refused(EIO) gives.
// ReservationIsRemovedWhenTheRenameFails expects this EIO to come out as device_failure.
int Failing_rename(int, const char*, const char*)
{
    return Before_call(), Refused(EIO);
}
// Fails the descriptor status call with EIO, after the reservation has already been created.
int Failing_descriptor_status(int, File_status&)
{
    return Before_call(), Refused(EIO);
}
// Paired with Refuse_flag and Watched_link, the link has already given the file its new name when
// this refuses "old". The test then expects only "old", so the rename has to take its own link
// back off.
int Refuse_unlink_of_old(int f, const char* name)
{
    // Lets the cleaning of the new name through, refuses the old one.
    return std::string_view(name) == "old" ? (Before_call(), Refused(EBUSY)) : Watched_unlink(f, name);
}

// The label becomes the suffix of each instantiated test's name.
struct Route {
    const char* label;
    const Rename_system_calls* calls;
};

// The globals the watched calls share (neighbour, calls_made, before_each_call, folding_case) are
// reset here. The constructor and the destructor both reset them, so one test's hooks never reach
// the next.
class Rename_route : public ::testing::TestWithParam<Route> {
protected:
    Rename_route()
    {
        neighbour = [](int) {};
        calls_made = 0;
        before_each_call = Before_call;
    }
    ~Rename_route() override
    {
        neighbour = [](int) {};
        before_each_call = [] {};
        folding_case = false;
        // Closes the descriptor that was opened when the member was initialised.
        close(folder_descriptor_);
    }

    void Rename(const std::string& old_name, const std::string& new_name, const Rename_system_calls& calls)
    {
        Rename_in_folder(folder_descriptor_, old_name, new_name, calls);
    }
    // Uses the call table of the route the test was instantiated with.
    void Rename(const std::string& old_name, const std::string& new_name)
    {
        Rename(old_name, new_name, *GetParam().calls);
    }
    int Error_code_of_rename(const std::string& old_name, const std::string& new_name)
    {
        return testing::Io_error_code_of([&] { Rename(old_name, new_name); });
    }

    Temp_directory folder;
    // Declared after folder, so the directory already exists when it is opened, since members are
    // initialised in declaration order.
    int folder_descriptor_ = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
};

TEST_P(Rename_route, RenamesToFreeName)
{
    folder.Create_file("old");
    Rename("old", "new");
    EXPECT_EQ(folder.Names(), Names{"new"});
    EXPECT_EQ(folder.Content("new"), "old");
}

TEST_P(Rename_route, NeverReplacesExistingFileOrDanglingLink)
{
    folder.Create_file("old");
    folder.Create_file("new");
    folder.Create_symlink("nowhere", "link");
    // "link" points nowhere, so a check that followed links would find no file there. It must
    // still count as taken.
    EXPECT_EQ(Error_code_of_rename("old", "new"), io_code::already_exists);
    EXPECT_EQ(Error_code_of_rename("old", "link"), io_code::already_exists);
    EXPECT_EQ(folder.Content("old"), "old");
    EXPECT_EQ(folder.Content("new"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File_path("link")));
    EXPECT_EQ(folder.Names(), (Names{"link", "new", "old"}));
}

TEST_P(Rename_route, OtherFileDifferingOnlyByCaseIsNeverReplaced)
{
    folder.Create_file("photo");
    folder.Create_file("Photo");
    EXPECT_EQ(Error_code_of_rename("photo", "Photo"), io_code::already_exists);
    // On a case-sensitive folder both names exist, so the rename fails before any temporary name
    // is made.
    EXPECT_EQ(folder.Names(), (Names{"Photo", "photo"})) << "no temporary name left behind";
    EXPECT_EQ(folder.Content("photo"), "photo");
    EXPECT_EQ(folder.Content("Photo"), "Photo");
}

TEST_P(Rename_route, MissingSourceIsFileNotFoundAndLeavesNothing)
{
    EXPECT_EQ(Error_code_of_rename("old", "new"), io_code::file_not_found);
    EXPECT_TRUE(folder.Names().empty());
}

TEST_P(Rename_route, SecondNameOfSameFileIsNeverReplaced)
{
    folder.Create_file("old");
    // Both names point to one file. A plain rename() between them would succeed and change
    // nothing, but here it must be refused.
    std::filesystem::create_hard_link(folder.File_path("old"), folder.File_path("new"));
    EXPECT_EQ(Error_code_of_rename("old", "new"), io_code::already_exists);
    EXPECT_EQ(folder.Names(), (Names{"new", "old"}));
}

// A neighbour creates the new name before each call in turn: whatever the
// moment, its file is never replaced and the renamed file keeps exactly one
// name.
TEST_P(Rename_route, NeighbourCreatingTargetBetweenAnyTwoCallsIsNeverReplaced)
{
    // Each round starts with a fresh folder. If a route finishes in fewer calls than moment, the
    // neighbour never acts, and the round must show a plain rename.
    for (int moment = 1; moment <= 16; ++moment) {
        SCOPED_TRACE("neighbour before call " + std::to_string(moment));
        Temp_directory round;
        round.Create_file("old");
        const int descriptor = open(round.path().c_str(), O_RDONLY | O_DIRECTORY);
        calls_made = 0;
        // calls_made is reset just above, so moments count from this round's first call.
        neighbour = [&](int call) {
            if (call != moment)
                return;
            // O_EXCL means the neighbour only creates the name while it is free. Once the rename
            // holds "new", the neighbour does nothing.
            const int file = open(round.File_path("new").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (file >= 0)
                close(file), testing::Write_file(round.File_path("new"), "neighbour");
        };
        // Only Io_error is caught, and only already_exists is accepted. Any other exception
        // escapes and fails the test.
        try {
            Rename_in_folder(descriptor, "old", "new", *GetParam().calls);
        } catch (const Io_error& error) {
            EXPECT_EQ(error.code(), io_code::already_exists);
        }
        close(descriptor);
        const Names names = round.Names();
        // Only two endings pass: the file under "new" alone, or the neighbour's file beside the
        // untouched "old". A temporary name left behind, or a lost file, fails.
        const bool renamed = names == Names{"new"};
        if (renamed) {
            EXPECT_EQ(round.Content("new"), "old");
        } else {
            EXPECT_EQ(names, (Names{"new", "old"}));
            EXPECT_EQ(round.Content("new"), "neighbour");
            EXPECT_EQ(round.Content("old"), "old");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, Rename_route,
                         ::testing::Values(Route{"noreplace_flag", &with_flag}, Route{"hard_link", &by_link},
                                           Route{"reservation", &by_reservation}),
                         [](const auto& info) { return std::string(info.param.label); });

using Rename_fallback = Rename_route;

TEST_F(Rename_fallback, FailedUnlinkOfOldNameLeavesOnlyOldName)
{
    folder.Create_file("old");
    // The flag is refused, so the rename goes on by hard link. Linking to "new" works, and only
    // the unlink of "old" fails, with EBUSY.
    const Rename_system_calls unlink_fails{
        Refuse_flag,    Watched_link,   Refuse_unlink_of_old, Watched_create, Watched_descriptor_status,
        Watched_status, Watched_rename, Watched_close,        Watched_stamp,  Watched_fresh_status};
    EXPECT_EQ(testing::Io_error_code_of([&] { Rename("old", "new", unlink_fails); }), io_code::sharing_violation);
    EXPECT_EQ(folder.Names(), Names{"old"});
}

TEST_F(Rename_fallback, ReservationIsRemovedWhenTheRenameFails)
{
    // Both tables refuse the flag and the link, so the reservation route runs. The first fails the
    // rename itself; the second fails the status check on the reserved file. Each round recreates
    // "old", which relies on the previous round leaving only "old".
    for (const auto& failing :
         {Rename_system_calls{Refuse_flag, Refuse_link, Watched_unlink, Watched_create, Watched_descriptor_status,
                              Watched_status, Failing_rename, Watched_close, Watched_stamp, Watched_fresh_status},
          Rename_system_calls{Refuse_flag, Refuse_link, Watched_unlink, Watched_create, Failing_descriptor_status,
                              Watched_status, Watched_rename, Watched_close, Watched_stamp, Watched_fresh_status}}) {
        folder.Create_file("old");
        EXPECT_EQ(testing::Io_error_code_of([&] { Rename("old", "new", failing); }), io_code::device_failure);
        EXPECT_EQ(folder.Names(), Names{"old"});
        EXPECT_EQ(folder.Content("old"), "old");
    }
}

// A hostile neighbour, before the check that the reservation is still ours,
// swaps it for a file of its own or writes into it: what it made stays, and
// the source keeps its name.
TEST_F(Rename_fallback, ReservationTamperedWithBeforeItsCheckIsLeftAlone)
{
    // The first tampering puts a new file in place of the reservation. The second writes nine
    // bytes into the reservation itself.
    const std::function<void(const Temp_directory&)> tampering[] = {
        [](const Temp_directory& f) {
            std::filesystem::remove(f.File_path("new"));
            f.Create_file("new", "neighbour");
        },
        [](const Temp_directory& f) {
            const int file = open(f.File_path("new").c_str(), O_WRONLY);
            ASSERT_GE(file, 0);
            ASSERT_EQ(write(file, "neighbour", 9), 9);
            close(file);
        },
    };
    for (const auto& tamper : tampering) {
        Temp_directory round;
        round.Create_file("old");
        const int descriptor = open(round.path().c_str(), O_RDONLY | O_DIRECTORY);
        bool done = false;
        // Fires once, before the first call made after "new" exists, which is just after the
        // reservation has been created.
        neighbour = [&](int) {
            if (done || !std::filesystem::exists(round.File_path("new")))
                return;
            done = true;
            tamper(round);
        };
        EXPECT_EQ(testing::Io_error_code_of([&] { Rename_in_folder(descriptor, "old", "new", by_reservation); }),
                  io_code::already_exists);
        close(descriptor);
        EXPECT_EQ(round.Content("new"), "neighbour");
        EXPECT_EQ(round.Content("old"), "old");
    }
}

// The code to refuse with is passed through this global into the refusing functions below; it is
// set per case.
int refusal = EINVAL;
int Refuse_flag_with_code(int, const char*, const char*)
{
    return Before_call(), Refused(refusal);
}
int Refuse_link_with_code(int, const char*, const char*)
{
    return Before_call(), Refused(refusal);
}

// Every answer by which a file system says it lacks the no-replace flag (or
// hard links) leads to the next route, not to a failure.
TEST_F(Rename_fallback, EveryCodeForAMissingFlagOrLinkLeadsToTheNextRoute)
{
    // flag_refused sends the rename on by link, while both_refused sends it on to the reservation.
    const Rename_system_calls flag_refused{
        Refuse_flag_with_code, Watched_link,   Watched_unlink, Watched_create, Watched_descriptor_status,
        Watched_status,        Watched_rename, Watched_close,  Watched_stamp,  Watched_fresh_status};
    const Rename_system_calls both_refused{
        Refuse_flag_with_code, Refuse_link_with_code, Watched_unlink, Watched_create, Watched_descriptor_status,
        Watched_status,        Watched_rename,        Watched_close,  Watched_stamp,  Watched_fresh_status};
    for (const int code : {EINVAL, ENOSYS, ENOTSUP, EOPNOTSUPP}) {
        for (const Rename_system_calls* calls : {&flag_refused, &both_refused}) {
            SCOPED_TRACE(std::to_string(code) + (calls == &flag_refused ? " by link" : " by reservation"));
            refusal = code;
            Temp_directory round;
            round.Create_file("old");
            const int descriptor = open(round.path().c_str(), O_RDONLY | O_DIRECTORY);
            EXPECT_NO_THROW(Rename_in_folder(descriptor, "old", "new", *calls));
            close(descriptor);
            EXPECT_EQ(round.Names(), Names{"new"});
            EXPECT_EQ(round.Content("new"), "old");
        }
    }
    // Restores the starting value so later tests see EINVAL again.
    refusal = EINVAL;
}

// A driver that refused a hard link is not asked again in that folder: on
// a stick of thousands of files each question is a round trip.
int links_asked = 0;
TEST_F(Rename_fallback, FileSystemThatRefusedAHardLinkIsAskedOnce)
{
    // The lambda captures nothing, so the count lives in the global links_asked.
    Rename_system_calls counting = by_reservation;
    counting.link = [](int, const char*, const char*) { return ++links_asked, Refused(EPERM); };
    for (const char* name : {"a1", "a2", "a3"})
        folder.Create_file(name);
    const int descriptor = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    {
        Folder_renamer renamer(descriptor, counting);
        for (const char* name : {"1", "2", "3"})
            renamer.Rename(std::string("a") + name, std::string("b") + name);
    }
    close(descriptor);
    // Three renames with one question asked: the renamer remembers the refusal for the rest of its
    // life.
    EXPECT_EQ(links_asked, 1);
    EXPECT_EQ(folder.Names(), (Names{"b1", "b2", "b3"}));
    EXPECT_EQ(folder.Content("b3"), "a3");
}

// A file system that refuses a name says so with codes that mean something
// else; the user hears that the name is not allowed there.
int create_refusal = 0;
int Create_refusing_name(int, const char*)
{
    return Before_call(), Refused(create_refusal);
}

TEST_F(Rename_fallback, NameRefusedWithAnotherCodeIsReportedAsAnIncorrectName)
{
    const Rename_system_calls refusing{
        Refuse_flag,    Refuse_link,    Watched_unlink, Create_refusing_name, Watched_descriptor_status,
        Watched_status, Watched_rename, Watched_close,  Watched_stamp,        Watched_fresh_status};
    // The same answer maps differently by name. EACCES for "a?b" becomes invalid_file_name, for a
    // 300-byte name name_too_long, and for "ab" it stays access_denied.
    const struct {
        int answer;
        std::string new_name;
        int code;
    } cases[] = {
        {EINVAL, "a", io_code::invalid_file_name},
        {ENOENT, "a:b", io_code::invalid_file_name},
        {EACCES, "a?b", io_code::invalid_file_name},
        {EPERM, "a*b", io_code::invalid_file_name},
        {EACCES, std::string(300, 'n'), io_code::name_too_long},
        // A name such file systems take: the code stands as it is.
        {EACCES, "ab", io_code::access_denied},
        {ENOENT, "ab", io_code::file_not_found},
    };
    folder.Create_file("old");
    for (const auto& one : cases) {
        SCOPED_TRACE(one.new_name.substr(0, 8));
        create_refusal = one.answer;
        EXPECT_EQ(testing::Io_error_code_of([&] { Rename("old", one.new_name, refusing); }), one.code);
        // Each failed case must leave "old" untouched for the next case.
        EXPECT_EQ(folder.Names(), Names{"old"});
    }
    // The file gone meanwhile: the name is not to blame.
    create_refusal = ENOENT;
    std::filesystem::remove(folder.File_path("old"));
    // The same ENOENT and "a:b" that gave invalid_file_name above now give file_not_found, because
    // the source no longer exists.
    EXPECT_EQ(testing::Io_error_code_of([&] { Rename("old", "a:b", refusing); }), io_code::file_not_found);
}

TEST_F(Rename_fallback, RefusedNameFailsAtReservationBeforeTheFileIsTouched)
{
    folder.Create_file("old");
    const std::string too_long(300, 'n');
    // The too-long name fails when the reservation is created, so "old" is never moved, linked or
    // unlinked.
    EXPECT_EQ(testing::Io_error_code_of([&] { Rename("old", too_long, by_reservation); }), io_code::name_too_long);
    EXPECT_EQ(folder.Names(), Names{"old"});
}

TEST_F(Rename_fallback, CaseOnlyRenameOnCaseFoldingFileSystemGoesThroughTemporaryName)
{
    folder.Create_file("photo");
    folder.Create_file("other");
    // Set before the renames so that the calls of with_flag act for a case-folding folder; the
    // destructor clears it.
    folding_case = true;
    const Rename_system_calls& folding = with_flag;
    Rename("photo", "Photo", folding);
    // The file keeps its content, and no temporary name is left, after going through one.
    EXPECT_EQ(folder.Names(), (Names{"other", "photo"})) << "no temporary name left behind";
    EXPECT_EQ(folder.Content("photo"), "photo");

    // "OTHER" differs from the existing "other" only by case, and it must not be taken as the same
    // file.
    EXPECT_EQ(testing::Io_error_code_of([&] { Rename("photo", "OTHER", folding); }), io_code::already_exists)
        << "another file that differs only by case is never replaced";
    EXPECT_EQ(folder.Content("other"), "other");
}

}  // namespace
}  // namespace quillot
