// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/windows_file_names.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

TEST(Windows_file_names, KeepsOrdinaryNames)
{
    // Reserved device names are refused only as the whole stem. Longer words such as
    // "console.txt", "com10" and "lpt0.txt" pass, as do names with leading or inner dots.
    for (const char* name : {"photo_2010.jpg", "a", ".hidden", "a b.txt", "con_photo", "console.txt", "com10",
                             "lpt0.txt", "nul_", "\xc3\xa9t\xc3\xa9", "x.y.z", "..a", "a..b", "AUXILIARY"})
        EXPECT_TRUE(Is_name_windows_keeps(name)) << name;
}

TEST(Windows_file_names, RefusesWhatWindowsRefusesOrMistreats)
{
    // Refused names cover the empty name, separators and wildcard characters, and a trailing space
    // or dot. They also cover device names in any case, even with an extension or a space before
    // it, and the console names.
    std::vector<std::string> refused = {"",        "a\\b",     "a/b",         "a:b",    "a*",         "a?",   "a\"b",
                                        "a<b",     "a>b",      "a|b",         "name ",  "name.",      "CON",  "con",
                                        "Con.txt", "con .txt", "PRN.log",     "aux",    "NUL.tar.gz", "COM1", "com9.x",
                                        "LPT1",    "lpt9",     "COM\xc2\xb9", "CONIN$", "conout$.txt"};
    // Every control character from 1 to 0x1F placed inside a name must be refused as well.
    for (char control = 1; control < 0x20; ++control)
        refused.push_back(std::string("a") + control + "b");
    for (const std::string& name : refused)
        EXPECT_FALSE(Is_name_windows_keeps(name)) << name;
}

}  // namespace
}  // namespace quillot
