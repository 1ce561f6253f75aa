// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/path_parts.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

struct Path_case {
    std::string path;
    std::string name;
};

// Only the name part is checked; the path goes into the failure message so a failing row shows its
// input.
void Expect_parts(const Path_case& c, const Path_style& style)
{
    EXPECT_EQ(Name_part(c.path, style), c.name) << c.path;
}

class Windows_path_parts : public ::testing::TestWithParam<Path_case> {};
TEST_P(Windows_path_parts, Split)
{
    Expect_parts(GetParam(), windows_path_style);
}
// Under the Windows style, both backslash and colon end the folder part, so the name is what
// follows the last of either. "c:a.jpg" and "\\photos\\c:a.jpg" both give "a.jpg", and a trailing
// backslash gives an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, Windows_path_parts,
                         ::testing::Values(Path_case{"c:\\photos\\a.jpg", "a.jpg"}, Path_case{"c:\\a.jpg", "a.jpg"},
                                           Path_case{"\\a.jpg", "a.jpg"}, Path_case{"c:\\\\a.jpg", "a.jpg"},
                                           Path_case{"a.jpg", "a.jpg"}, Path_case{"c:a.jpg", "a.jpg"},
                                           Path_case{"c:\\photos\\2009\\", ""},
                                           Path_case{"\\photos\\c:a.jpg", "a.jpg"}));

class Posix_path_parts : public ::testing::TestWithParam<Path_case> {};
TEST_P(Posix_path_parts, Split)
{
    Expect_parts(GetParam(), posix_path_style);
}
// Under the POSIX style only the slash splits: colons and backslashes stay in the name, and
// doubled slashes still leave just the last part.
INSTANTIATE_TEST_SUITE_P(Cases, Posix_path_parts,
                         ::testing::Values(Path_case{"/photos/a.jpg", "a.jpg"}, Path_case{"/a.jpg", "a.jpg"},
                                           Path_case{"//a.jpg", "a.jpg"}, Path_case{"a.jpg", "a.jpg"},
                                           Path_case{"/photos/c:a.jpg", "c:a.jpg"},
                                           Path_case{"photos/a\\b.jpg", "a\\b.jpg"},
                                           Path_case{"/photos//a.jpg", "a.jpg"}));

// style is a pointer so rows can refer to the shared windows_path_style and posix_path_style
// objects; held says whether the text must contain a split character.
struct Split_character_case {
    std::string text;
    const Path_style* style;
    bool held;
};

class Split_characters : public ::testing::TestWithParam<Split_character_case> {};
TEST_P(Split_characters, AreFoundAnywhereInText)
{
    EXPECT_EQ(Has_split_character(GetParam().text, *GetParam().style), GetParam().held) << GetParam().text;
}
// For the Windows style a colon anywhere counts, even at the end. The POSIX style finds only the
// slash, so "c:a\\b" holds none for it.
INSTANTIATE_TEST_SUITE_P(Cases, Split_characters,
                         ::testing::Values(Split_character_case{"a.jpg", &posix_path_style, false},
                                           Split_character_case{"", &posix_path_style, false},
                                           Split_character_case{"a/b", &posix_path_style, true},
                                           Split_character_case{"/", &posix_path_style, true},
                                           Split_character_case{"c:a\\b", &posix_path_style, false},
                                           Split_character_case{"a.jpg", &windows_path_style, false},
                                           Split_character_case{"a\\b", &windows_path_style, true},
                                           Split_character_case{"b.jpg:", &windows_path_style, true}));

TEST(Join_path, PutsStyleSeparatorBetween)
{
    // Join_path adds the style separator even when the folder already ends in one, so "/" and
    // "b.jpg" give "//b.jpg".
    EXPECT_EQ(Join_path("c:\\\\", "b.jpg", windows_path_style), "c:\\\\\\b.jpg");
    EXPECT_EQ(Join_path("/", "b.jpg", posix_path_style), "//b.jpg");
    EXPECT_EQ(Join_path("/photos", "b.jpg", posix_path_style), "/photos/b.jpg");
}

}  // namespace
}  // namespace quillot
