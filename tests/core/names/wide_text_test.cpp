// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/wide_text.h"
#include "rename_core/texts/io_error.h"
#include "support/io_error_code.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace quillot {
namespace {

// Every single code unit, surrogates and U+FFFD among them, alone and
// between ASCII neighbours, comes back as it went.
TEST(Wide_text, EveryCodeUnitComesBackExactly)
{
    for (std::uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
        const std::u16string wide{u'a', static_cast<char16_t>(unit), u'b'};
        ASSERT_EQ(Wide_of_bytes(Bytes_of_wide(wide)), wide) << std::hex << unit;
    }
}

// Every pair of surrogates in either order: a high one then a low one is a
// character of four bytes, anything else stays two lone code units.
TEST(Wide_text, SurrogatesPairedOrNotComeBackExactly)
{
    for (std::uint32_t first = 0xD800; first <= 0xDFFF; first += 0x3F)
        for (std::uint32_t second = 0xD800; second <= 0xDFFF; second += 0x3D) {
            const std::u16string wide{static_cast<char16_t>(first), static_cast<char16_t>(second)};
            const std::string bytes = Bytes_of_wide(wide);
            const bool pair = first <= 0xDBFF && second >= 0xDC00;
            EXPECT_EQ(bytes.size(), pair ? 4U : 6U) << std::hex << first << " " << second;
            ASSERT_EQ(Wide_of_bytes(bytes), wide) << std::hex << first << " " << second;
        }
}

struct Coding_case {
    std::u16string wide;
    std::string bytes;
};

TEST(Wide_text, ValidTextIsPlainUtf8)
{
    const Coding_case cases[] = {
        {u"", ""},
        {u"photo_2009.jpg", "photo_2009.jpg"},
        {u"\u00e9t\u00e9 \u00df", "\xc3\xa9t\xc3\xa9 \xc3\x9f"},
        {u"\u65e5\u672c", "\xe6\x97\xa5\xe6\x9c\xac"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {u"\uFFFD", "\xef\xbf\xbd"},
        {u"\u007f\u0080\u07ff\u0800", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80"},
        {std::u16string(1, u'\xD83D'), "\xed\xa0\xbd"},
        {std::u16string(1, u'\xDE00'), "\xed\xb8\x80"},
    };
    for (const Coding_case& c : cases) {
        EXPECT_EQ(Bytes_of_wide(c.wide), c.bytes);
        EXPECT_EQ(Wide_of_bytes(c.bytes), c.wide);
    }
}

// What a substitution may put together: a name ending in a lone high
// surrogate and a replacement starting with a lone low one.
TEST(Wide_text, LoneSurrogatesSideBySideMakeTheirPair)
{
    EXPECT_EQ(Wide_of_bytes("\xed\xa0\xbd\xed\xb8\x80"), u"\U0001F600");
}

TEST(Wide_text, BytesNoWideTextGivesAreRefusedAsInvalidName)
{
    const std::string refused[] = {
        "\x80",                  // continuation byte with no lead
        "a\xc3",                 // cut short
        "\xe6\x97",              // cut short
        "\xc3(",                 // bad continuation
        "\xc0\xaf",              // overlong "/"
        "\xe0\x80\xaf",          // overlong "/"
        "\xf0\x82\x82\xac",      // overlong
        "\xf4\x90\x80\x80",      // past U+10FFFF
        "\xf8\x88\x80\x80\x80",  // five bytes
        "\xff",
        "\xfe",
    };
    for (const std::string& bytes : refused)
        EXPECT_EQ(testing::Io_error_code_of([&] { Wide_of_bytes(bytes); }), io_code::invalid_file_name) << bytes;
}

// The longest overlong form of each length is one code point short of the
// smallest that length may carry; that smallest one decodes.
TEST(Wide_text, OverlongFormOfEveryLengthIsRefusedAtItsBound)
{
    struct Case {
        std::string overlong;
        std::string smallest;
        std::u16string decoded;
    };
    const Case cases[] = {
        {"\xc1\xbf", "\xc2\x80", u"\u0080"},
        {"\xe0\x9f\xbf", "\xe0\xa0\x80", u"\u0800"},
        {"\xf0\x8f\xbf\xbf", "\xf0\x90\x80\x80", u"\U00010000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testing::Io_error_code_of([&] { Wide_of_bytes(c.overlong); }), io_code::invalid_file_name)
            << c.overlong.size() << " bytes";
        EXPECT_EQ(Wide_of_bytes(c.smallest), c.decoded) << c.smallest.size() << " bytes";
    }
}

// A NUL code unit is a character like another here; a name cannot hold it,
// and the run refuses such a name before the file layer sees it.
TEST(Wide_text, NulCodeUnitIsCarried)
{
    const std::u16string wide(u"a\0b", 3);
    EXPECT_EQ(Bytes_of_wide(wide), std::string("a\0b", 3));
    EXPECT_EQ(Wide_of_bytes(std::string("a\0b", 3)), wide);
}

}  // namespace
}  // namespace quillot
