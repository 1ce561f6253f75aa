// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/command_line.h"
#include "rename_core/system/start_folder.h"

#include "support/temp_directory.h"

#ifdef _WIN32
#include "rename_core/names/wide_text.h"

#include <windows.h>
#endif

#include <gtest/gtest.h>

namespace quillot {
namespace {

using Kind = Start_request::Kind;
using Arguments = std::vector<std::string>;

TEST(Command_line, WhatEachStartAsksFor)
{
    struct Case {
        Arguments arguments;
        bool windows_style;
        Start_request expected;
    };
    const Case cases[] = {
        {{}, false, {Kind::open_window, ""}},
        {{"/home/user/photos"}, false, {Kind::open_window, "/home/user/photos"}},
        {{"first", "second"}, false, {Kind::open_window, "first"}},
        {{"No\xebl \xff"}, false, {Kind::open_window, "No\xebl \xff"}},
        {{"--help"}, false, {Kind::show_usage, ""}},
        {{"-h", "folder"}, false, {Kind::show_usage, ""}},
        {{"--version"}, false, {Kind::show_version, ""}},
        {{"--verbose"}, false, {Kind::unknown_option, "--verbose"}},
        {{"-"}, false, {Kind::open_window, "-"}},
        {{"folder", "--help"}, false, {Kind::open_window, "folder"}},
        // "--" ends the options: a folder may start with "-".
        {{"--", "-x"}, false, {Kind::open_window, "-x"}},
        {{"--", "--help"}, false, {Kind::open_window, "--help"}},
        // The language first, then what the rest asks for; a later one wins.
        {{"--lang", "en", "/x"}, false, {Kind::open_window, "/x", Language::english}},
        {{"--lang=fr"}, false, {Kind::open_window, "", Language::french}},
        {{"--lang", "en_GB.UTF-8", "--help"}, false, {Kind::show_usage, "", Language::english}},
        {{"--lang", "en", "--lang", "fr", "x"}, false, {Kind::open_window, "x", Language::french}},
        {{"--lang", "de", "x"}, false, {Kind::unknown_language, "de"}},
        {{"--lang="}, false, {Kind::unknown_language, ""}},
        {{"--lang"}, false, {Kind::unknown_language, ""}},
        {{"--", "--lang"}, false, {Kind::open_window, "--lang"}},
        {{"--lang", "en", "--", "-x"}, false, {Kind::open_window, "-x", Language::english}},
        {{"--"}, false, {Kind::open_window, ""}},
        // A folder on Linux may be called "/?"; on Windows it cannot.
        {{"/?"}, false, {Kind::open_window, "/?"}},
        {{"/?"}, true, {Kind::show_usage, ""}},
        {{"C:\\Users\\Public"}, true, {Kind::open_window, "C:\\Users\\Public"}},
        // Explorer's "%V" for a drive's root or a folder ending in a
        // separator, as the system's reading of the command line gives it.
        {{"C:\""}, true, {Kind::open_window, "C:\\"}},
        {{"D:\\\xc3\xa9t\xc3\xa9 \xc3\xa0 No\xc3\xabl\""},
         true,
         {Kind::open_window, "D:\\\xc3\xa9t\xc3\xa9 \xc3\xa0 No\xc3\xabl\\"}},
    };
    for (const Case& c : cases) {
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(Start_request_of(c.arguments, c.windows_style), c.expected) << shown;
    }
}

TEST(Command_line, UsageNamesTheProgramAndItsVersion)
{
    const std::string usage = Usage_text("quillot");
    EXPECT_NE(usage.find("quillot [--lang LANGUE] [--] [RÉPERTOIRE]"), std::string::npos) << usage;
    EXPECT_NE(usage.find(Version_text()), std::string::npos) << usage;
    EXPECT_NE(Version_text().find("Quillot 0."), std::string::npos);
}

class Start_folder_test : public ::testing::Test {
protected:
    testing::Temp_directory folder;
};

TEST_F(Start_folder_test, AFolderAFileOrNothing)
{
    // Names are bytes on Linux: a folder's name need not be UTF-8 there.
#ifdef _WIN32
    const std::string name = "Noël 日本";
#else
    const std::string name = "Noël \xff";
#endif
    folder.Create_folder(name);
    folder.Create_file(name + "/photo.jpg");
    folder.Create_file("top.txt");
    struct Case {
        std::string path;
        std::optional<std::string> expected;
    };
    const std::string inner = folder.File_path(name);
    const Case cases[] = {
        {folder.path(), folder.path()},
        {inner, inner},
        {folder.File_path(name + "/"), inner},
        {folder.File_path(name + "/photo.jpg"), inner},
        {folder.File_path(name + "/../top.txt"), folder.path()},
        {folder.File_path("missing"), std::nullopt},
        {folder.File_path("top.txt/inside"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Start_folder_of(c.path), c.expected) << c.path;
}

#ifdef _WIN32
// Explorer names a folder whose name ends in a dot or a space as it is;
// Win32's reading of that plain path is the folder beside it, without them.
// Started on it, Quillot opens on that very folder, in its \\?\ form.
TEST_F(Start_folder_test, AFolderEndingInADotOrASpaceIsNotTakenForItsNeighbour)
{
    for (const std::string name : {"pt.", "ps "}) {
        const std::string neighbour = name.substr(0, name.size() - 1);
        folder.Create_folder(neighbour);
        const std::wstring exact = L"\\\\?\\" + Wide_string_of(folder.File_path(name));
        ASSERT_TRUE(CreateDirectoryW(exact.c_str(), nullptr)) << name;
        for (const std::string& given : {folder.File_path(name), "\\\\?\\" + folder.File_path(name)}) {
            const std::optional<std::string> start = Start_folder_of(given);
            ASSERT_TRUE(start.has_value()) << given;
            EXPECT_EQ(*start, "\\\\?\\" + folder.File_path(name)) << given;
        }
        EXPECT_EQ(Start_folder_of(folder.File_path(neighbour)), folder.File_path(neighbour));

        // Inside it, a folder with the same name as one inside the neighbour
        // (Explorer's "…\q.\r"): every name of the path is kept as given.
        folder.Create_folder(neighbour + "\\r");
        ASSERT_TRUE(CreateDirectoryW((exact + L"\\r").c_str(), nullptr)) << name;
        for (const std::string& given :
             {folder.File_path(name + "\\r"), folder.File_path(name + "\\r\\"), folder.File_path(name + "\\.\\r"),
              folder.File_path(neighbour + "\\..\\" + name + "\\r")}) {
            const std::optional<std::string> start = Start_folder_of(given);
            ASSERT_TRUE(start.has_value()) << given;
            EXPECT_EQ(*start, "\\\\?\\" + folder.File_path(name + "\\r")) << given;
        }
        RemoveDirectoryW((exact + L"\\r").c_str());
        RemoveDirectoryW(exact.c_str());
    }
}
#endif

}  // namespace
}  // namespace quillot
