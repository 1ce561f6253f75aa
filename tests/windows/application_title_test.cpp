// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Application_title.h"

#include <gtest/gtest.h>

namespace {

// The name after the last slash or backslash is cut at its first dot, so the long-path prefix
// falls away with the directories; the first letter stays as written and later letters are
// lowered, so "q" stays "q" and ".exe" gives an empty title.
TEST(Application_title, IsTheFileNameCutAtItsFirstDotWithLaterLettersInLowerCase)
{
    const std::pair<std::wstring, std::wstring> table[] = {
        {L"C:\\Programmes\\Quillot\\Project_quillot.exe", L"Project_quillot"},
        {L"C:\\Quillot\\PROJECT_QUILLOT.EXE", L"Project_quillot"},
        {L"Project_quillot.exe", L"Project_quillot"},
        {L"D:/outils/Quillot.Portable.exe", L"Quillot"},
        {L"\\\\?\\C:\\x\\\u00c9T\u00c9.exe", L"\u00c9t\u00e9"},
        {L"C:\\x\\q", L"q"},
        {L"C:\\x\\.exe", L""},
    };
    for (const auto& [path, title] : table)
        EXPECT_EQ(Application_title(path), title);
}

TEST(Application_title, OfTheRunningProgramComesFromItsExecutable)
{
    // The test program's own name, whose first letter is already small.
    EXPECT_EQ(Application_title(), L"win32_window_tests");
}

}  // namespace
