// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/windows/windows_file_system.h"
#include "rename_core/texts/io_error.h"
#include "support/hooked_file_system.h"
#include "support/native_path.h"
#include "support/run_fixture.h"
#include "support/under_wine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quillot {
namespace {

using testing::Native_path;
using testing::Temp_directory;
using testing::Under_wine;
using Names = std::vector<std::string>;

// Closes the held Win32 handle when the scope ends; copying is deleted so that it is closed only
// once.
class Handle_closer {
public:
    explicit Handle_closer(HANDLE handle) : handle_(handle) {}
    ~Handle_closer() { CloseHandle(handle_); }
    Handle_closer(const Handle_closer&) = delete;
    Handle_closer& operator=(const Handle_closer&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Runs a command line in another Windows process and waits for it.
DWORD Run_process(std::wstring command_line)
{
    // CreateProcessW requires cb to be set to the structure's size.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command-line buffer, which is why it takes a writable copy
    // and passes data().
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return GetLastError();
    // Waits with no timeout until the command has finished, before its exit code is read.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    // Both handles that CreateProcessW returns are closed here, so neither outlives the call.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exit_code;
}

using Windows_layer_test = testing::Run_fixture<Windows_file_system>;

TEST_F(Windows_layer_test, ExistingTargetGives183AndNothingIsReplaced)
{
    folder.Create_file("a_2009");
    folder.Create_file("a_2010", "already there");

    // On the real Windows layer, a target that already exists stops the run at row 0 rather than
    // being overwritten.
    EXPECT_EQ(Run_expecting_error(), io_code::already_exists);

    EXPECT_EQ(folder.Names(), (Names{"a_2009", "a_2010"}));
    EXPECT_EQ(folder.Content("a_2009"), "a_2009");
    EXPECT_EQ(folder.Content("a_2010"), "already there");
    EXPECT_EQ(window.failed_rows, std::vector<std::size_t>{0});
}

// Names outside every ANSI code page, which the narrow calls would list
// under "?" and never reach.
TEST_F(Windows_layer_test, NamesOutsideAnsiCodePagesRoundTripThroughRunAndUndo)
{
    // Each name ends in "_2009" and is given in UTF-8 bytes, so the fixture's default search
    // reaches the part that is renamed.
    const Names names = {"\xc3\xa9t\xc3\xa9_2009.txt",
                         "stra\xc3\x9f"
                         "e_2009",
                         "\xe6\x97\xa5\xe6\x9c\xac_2009", "\xf0\x9f\x98\x80_2009"};
    for (const std::string& name : names)
        folder.Create_file(name);

    Run();

    Expect_count_message(names.size());
    // The expected names are in byte order, as Names returns them, which the sort before the final
    // check also relies on.
    EXPECT_EQ(folder.Names(),
              (Names{"stra\xc3\x9f"
                     "e_2010",
                     "\xc3\xa9t\xc3\xa9_2010.txt", "\xe6\x97\xa5\xe6\x9c\xac_2010", "\xf0\x9f\x98\x80_2010"}));
    // The content is the old name, so the file itself was moved rather than a new one made.
    EXPECT_EQ(folder.Content("\xf0\x9f\x98\x80_2010"), "\xf0\x9f\x98\x80_2009");
    // Every listed path starts with the folder and a backslash, so listing keeps the wide names in
    // native form.
    for (const std::string& path : window.found)
        EXPECT_EQ(path.substr(0, folder.path().size() + 1), folder.path() + "\\");

    Undo();

    // Names returns a sorted list, so the names are sorted before the comparison.
    Names sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(folder.Names(), sorted);
    for (const std::string& name : names)
        EXPECT_EQ(folder.Content(name), name);
}

TEST_F(Windows_layer_test, SearchAndReplacementOutsideAnsiCodePages)
{
    folder.Create_file("\xe6\x97\xa5\xe6\x9c\xac.txt");
    // Both the search and the replacement are multibyte text, so matching and building the new
    // name work on UTF-8 bytes.
    window.search = "\xe6\x97\xa5";
    window.replacement = "\xf0\x9f\x98\x80";

    Run();

    EXPECT_EQ(folder.Names(), Names{"\xf0\x9f\x98\x80\xe6\x9c\xac.txt"});
}

// Past the 260 characters of the old path limit, through \\?\ paths. Wine
// sets no such limit, so here this shows the paths are built right, not
// that the limit is lifted.
TEST_F(Windows_layer_test, PathsPastTheOldLimitAreRenamed)
{
    // Four levels of 81 characters each, plus the temporary folder, are built; std::filesystem
    // reaches them only through Native_path.
    std::string deep = folder.path();
    for (int level = 0; level < 4; ++level) {
        deep += "\\" + std::string(80, static_cast<char>('a' + level));
        std::filesystem::create_directory(Native_path(deep));
    }
    // 120 'n' plus "_2009" gives a name of 125 characters.
    const std::string name = std::string(120, 'n') + "_2009";
    testing::Write_file(deep + "\\" + name, "deep");
    window.directory = deep;
    // This guarantees the full path is really past the limit, whatever length the temporary folder
    // has.
    ASSERT_GT((deep + "\\" + name).size(), 400U);

    Run();

    Expect_count_message(1);
    EXPECT_TRUE(std::filesystem::exists(Native_path(deep + "\\" + std::string(120, 'n') + "_2010")));
}

// Refused before the file is touched, with the message of a bad name, the
// row pointed at.
TEST_F(Windows_layer_test, NewNamesWindowsRefusesOrMistreatsAreRefusedBeforeAnyRename)
{
    // "2010." and "2010 " end in a dot or space, and each other entry is a single character that a
    // Windows name cannot hold.
    for (const char* replacement : {"*", "?", "<", ">", "|", "\"", "/", "\\", ":", "\x01", "2010.", "2010 "}) {
        // A fresh folder for each replacement keeps one refusal from leaving files that affect the
        // next.
        Temp_directory fresh;
        fresh.Create_file("a_2009");
        window.directory = fresh.path();
        window.replacement = replacement;
        // Cleared so that each iteration sees only its own failed row and messages.
        window.failed_rows.clear();
        window.messages.clear();

        EXPECT_EQ(Run_expecting_error(), io_code::invalid_file_name) << replacement;
        EXPECT_EQ(window.failed_rows, std::vector<std::size_t>{0}) << replacement;
        EXPECT_EQ(fresh.Names(), Names{"a_2009"}) << replacement;
    }
    // Removing "_2009" leaves a reserved device name; for example, "con_2009" becomes "con", and
    // "NUL_2009.txt" becomes "NUL.txt".
    for (const char* name : {"con_2009", "NUL_2009.txt", "lpt1_2009"}) {
        Temp_directory fresh;
        fresh.Create_file(name);
        window.directory = fresh.path();
        window.replacement = "";
        window.search = "_2009";
        window.messages.clear();

        EXPECT_EQ(Run_expecting_error(), io_code::invalid_file_name) << name;
        EXPECT_EQ(fresh.Names(), Names{name}) << name;
    }
}

// A file another program holds open without delete sharing cannot be
// renamed: the sharing violation is reported and nothing is lost.
TEST_F(Windows_layer_test, FileHeldOpenWithoutDeleteSharingGives32AndNothingIsLost)
{
    for (const char* name : {"a_2009", "b_2009", "c_2009"})
        folder.Create_file(name);
    // The handle is opened with read and write sharing but no delete sharing, which is the sharing
    // a rename needs.
    const Handle_closer held(CreateFileW(Native_path(folder.File_path("b_2009")).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    // Listing_order gives the raw listing including "." and ".."; with those dropped, the position
    // of b_2009 is its row.
    const Names listed_order = [this] {
        Names order;
        for (const std::string& name : testing::Listing_order(folder.path()))
            if (name != "." && name != "..")
                order.push_back(name);
        return order;
    }();

    EXPECT_EQ(Run_expecting_error(), io_code::sharing_violation);

    // The files listed before b_2009 are renamed and the run stops at b_2009, so its index equals
    // both the failed row and renamed_files.
    const auto failed = std::find(listed_order.begin(), listed_order.end(), "b_2009") - listed_order.begin();
    EXPECT_EQ(window.failed_rows, std::vector<std::size_t>{static_cast<std::size_t>(failed)});
    EXPECT_EQ(folder.Content("b_2009"), "b_2009");
    EXPECT_EQ(folder.Names().size(), 3U);
    EXPECT_EQ(record.renamed_files, static_cast<std::size_t>(failed));
}

// The folder is held open from the listing to the last rename, without
// delete sharing: another process cannot rename it away meanwhile.
TEST_F(Windows_layer_test, ListedFolderCannotBeRenamedAwayDuringTheRun)
{
    folder.Create_folder("listed");
    testing::Write_file(folder.File_path("listed\\a_2009"), "listed");
    window.directory = folder.File_path("listed");
    // The hook fires after the listing while the run still holds the folder, so both move attempts
    // fall inside the run.
    testing::Hooked_file_system hooked;
    DWORD other_process_result = 0;
    BOOL own_attempt = TRUE;
    hooked.on_listing_end = [&] {
        // A separate process tries the move through cmd; a nonzero exit means the move failed.
        other_process_result = Run_process(L"cmd.exe /c move \"" + Native_path(folder.File_path("listed")).native() +
                                           L"\" \"" + Native_path(folder.File_path("moved")).native() + L"\"");
        // The test process itself tries the same move, which must also be refused.
        own_attempt = MoveFileExW(Native_path(folder.File_path("listed")).c_str(),
                                  Native_path(folder.File_path("moved")).c_str(), 0);
    };

    // Run_rename is called directly so that the run goes through the hooked layer.
    Run_rename(window, hooked, record);

    EXPECT_NE(other_process_result, 0U) << "the other process's move failed";
    EXPECT_FALSE(own_attempt);
    EXPECT_EQ(folder.Content("listed\\a_2010"), "listed");
    EXPECT_FALSE(std::filesystem::exists(Native_path(folder.File_path("moved"))));
    Expect_count_message(1);
}

// The folder is released when the run ends: nothing is held between runs.
TEST_F(Windows_layer_test, FolderIsReleasedWhenTheRunEnds)
{
    folder.Create_folder("listed");
    testing::Write_file(folder.File_path("listed\\a_2009"), "listed");
    window.directory = folder.File_path("listed");

    Run();

    // Once the run is over, the same move that failed during the run must succeed.
    EXPECT_TRUE(MoveFileExW(Native_path(folder.File_path("listed")).c_str(),
                            Native_path(folder.File_path("moved")).c_str(), 0));
}

TEST_F(Windows_layer_test, ListsFilesOfEveryAttributeButNoFolders)
{
    struct Attribute_case {
        const char* name;
        DWORD attributes;
    };
    // FILE_ATTRIBUTE_NORMAL is set alone, and each of the other values is set as the file's only
    // attribute.
    const Attribute_case cases[] = {{"hidden_2009", FILE_ATTRIBUTE_HIDDEN},
                                    {"system_2009", FILE_ATTRIBUTE_SYSTEM},
                                    {"archive_2009", FILE_ATTRIBUTE_ARCHIVE},
                                    {"plain_2009", FILE_ATTRIBUTE_NORMAL}};
    for (const Attribute_case& c : cases) {
        folder.Create_file(c.name);
        ASSERT_TRUE(SetFileAttributesW(Native_path(folder.File_path(c.name)).c_str(), c.attributes));
    }
    // This folder's name matches the search, yet it must keep its name because folders are not
    // listed.
    folder.Create_folder("dir_2009");

    Run();

    Expect_count_message(4);
    // Four files are renamed, and dir_2009 is unchanged.
    EXPECT_EQ(folder.Names(), (Names{"archive_2010", "dir_2009", "hidden_2010", "plain_2010", "system_2010"}));
}

// Folders whose names differ by a trailing dot or space stand side by side.
// Typed in its \\?\ form, the odd one is the folder listed and renamed in,
// whatever shorter path the system gives for it; typed plainly, Windows
// takes the dot or space off and names the other (or, for "p5..", none):
// either way no file is renamed in a folder that was not listed.
TEST_F(Windows_layer_test, RenamesLandInTheFolderListedNotInItsNamesake)
{
    // ".." with the plain form names no folder once the dots are taken off.
    for (const std::string suffix : {".", " ", ".."}) {
        for (const bool long_form : {true, false}) {
            Temp_directory round;
            round.Create_folder("p5");
            const std::wstring odd = L"\\\\?\\" + Native_path(round.File_path("p5" + suffix)).wstring();
            ASSERT_TRUE(CreateDirectoryW(odd.c_str(), nullptr)) << GetLastError();
            // The plain p5 gets a file holding "plain".
            round.Create_file("p5/a_2009", "plain");
            // CREATE_NEW with nothing written leaves the odd folder's file empty, which tells it
            // apart from p5's file.
            const HANDLE file = CreateFileW((odd + L"\\a_2009").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            CloseHandle(file);
            window.directory = (long_form ? "\\\\?\\" : "") + round.File_path("p5" + suffix);

            Run();

            const bool odd_renamed = GetFileAttributesW((odd + L"\\a_2010").c_str()) != INVALID_FILE_ATTRIBUTES;
            const bool plain_renamed = round.Content("p5/a_2010") == "plain";
            // Renaming in both folders would mean a folder other than the listed one was renamed
            // in.
            EXPECT_FALSE(odd_renamed && plain_renamed) << "p5" << suffix << " " << long_form;
            if (long_form) {
                EXPECT_TRUE(odd_renamed) << "p5" << suffix;
            }
            DeleteFileW((odd + L"\\a_2010").c_str());
            DeleteFileW((odd + L"\\a_2009").c_str());
            RemoveDirectoryW(odd.c_str());
            window.messages.clear();
        }
    }
}

TEST(Windows_layer, OpenFolderIsKnownByItsIdentityAndFullPath)
{
    testing::Temp_directory folder;
    folder.Create_folder("sub");
    Windows_file_system layer;
    // Paths end in a backslash, as the fixture's record path does.
    const auto open = layer.Open_folder_at(folder.path() + "\\");
    const auto sub = layer.Open_folder_at(folder.File_path("sub") + "\\");
    ASSERT_TRUE(open && sub);

    EXPECT_TRUE(open->Full_path().starts_with("\\\\?\\")) << open->Full_path();
    EXPECT_NE(open->Identity(), sub->Identity());
    const auto again = layer.Open_folder_at(open->Full_path() + "\\");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Identity(), open->Identity());
    EXPECT_EQ(again->Full_path(), open->Full_path());
}

TEST(Windows_layer, DriveRootOpensAndOpensAgainByItsFullPath)
{
    Windows_file_system layer;
    // The current drive's root is given as "\", along with "C:\" and a doubled backslash; each
    // must reopen through its own Full_path.
    for (const std::string& typed : {std::string("C:\\"), std::string("C:\\\\"), std::string("\\")}) {
        const auto root = layer.Open_folder_at(typed);
        ASSERT_TRUE(root) << typed;
        const auto again = layer.Open_folder_at(root->Full_path() + "\\");
        ASSERT_TRUE(again) << root->Full_path();
        EXPECT_EQ(again->Identity(), root->Identity()) << typed;
    }
}

TEST(Windows_layer, WhatNamesNoFolderOpensNothing)
{
    testing::Temp_directory folder;
    folder.Create_file("file");
    Windows_file_system layer;
    // A missing folder, a file, a device path and a path with a stray byte each name no folder, so
    // each opens nothing.
    for (const std::string& path : {folder.File_path("missing") + "\\", folder.File_path("file") + "\\",
                                    std::string("\\\\.\\NUL\\"), std::string("C:\\\xff\\")})
        EXPECT_FALSE(layer.Open_folder_at(path)) << path;
}

// What only a real Windows file system can show; under wine these say so
// and count as skipped.
TEST_F(Windows_layer_test, CaseOnlyRenameChangesTheName)
{
    if (Under_wine())
        GTEST_SKIP() << "wine reports a case-only rename as done and leaves the name as it was; "
                        "NTFS, FAT and exFAT rename it";
    folder.Create_file("photo");
    window.search = "p";
    window.replacement = "P";

    Run();

    EXPECT_EQ(folder.Names(), Names{"Photo"});
}

// Another thread creates each new name while the renames run: every file it
// manages to create keeps its content, and every file of ours is under one
// of its two names.
TEST(Windows_layer, NoReplaceHoldsAgainstAProgramCreatingTheTargets)
{
    if (Under_wine())
        GTEST_SKIP() << "wine checks for the target, then renames: a file created in between is replaced; "
                        "on Windows the check and the rename are one atomic step";
    // Many files widen the window in which the other thread can create a target between steps.
    constexpr int file_count = 2000;
    testing::Temp_directory folder;
    for (int index = 0; index < file_count; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    std::atomic<int> created = 0;
    std::atomic<bool> done = false;
    // CREATE_NEW succeeds only on a free name, so each count is a file that a rename must not
    // replace.
    std::thread neighbour([&] {
        while (!done)
            for (int index = 0; index < file_count; ++index) {
                const std::wstring path = Native_path(folder.File_path("f" + std::to_string(index) + "_2010")).native();
                HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
                if (file != INVALID_HANDLE_VALUE) {
                    DWORD written = 0;
                    WriteFile(file, "neighbour", 9, &written, nullptr);
                    CloseHandle(file);
                    ++created;
                }
            }
    });
    Windows_file_system layer;
    const auto open = layer.Open_folder_at(folder.path() + "\\");
    for (int index = 0; index < file_count; ++index) {
        try {
            // A target the other thread made first makes the rename fail; that failure is expected
            // and ignored.
            open->Rename("f" + std::to_string(index) + "_2009", "f" + std::to_string(index) + "_2010");
        } catch (const Io_error&) {
        }
    }
    done = true;
    neighbour.join();

    int neighbours = 0;
    for (int index = 0; index < file_count; ++index) {
        const std::string old_name = "f" + std::to_string(index) + "_2009";
        const std::string new_name = "f" + std::to_string(index) + "_2010";
        // A file holding its old name under the new name was renamed; otherwise it must still sit
        // under the old name.
        const bool renamed = folder.Content(new_name) == old_name;
        EXPECT_TRUE(renamed || folder.Content(old_name) == old_name) << "file " << index << " under one of its names";
        // Every neighbour file still present counts, and a rename that replaced one would leave
        // fewer than created.
        if (folder.Content(new_name) == "neighbour")
            ++neighbours;
    }
    EXPECT_EQ(neighbours, created.load()) << "every file the neighbour made is still there";
}

}  // namespace
}  // namespace quillot
