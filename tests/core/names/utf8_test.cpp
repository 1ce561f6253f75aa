// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillot {
namespace {

// What one decoder tells the case mapping, the terminal's printing and the
// UTF-16 of Windows names alike.
TEST(Utf8_test, EachSequenceIsACharacterOrNone)
{
    // An empty code marks bytes that must be refused; length is then left at 0 and never checked.
    struct Case {
        const char* label;
        std::string bytes;
        bool surrogates_too;
        std::optional<char32_t> code;  // nothing: the bytes code no character
        std::size_t length = 0;
    };
    // Refused rows cover values past the last code point, encodings longer than needed, stray or
    // missing continuation bytes, and surrogates when they are not allowed. The same surrogate
    // bytes are accepted once surrogates_too is set.
    const Case cases[] = {
        {"ASCII", "a", false, U'a', 1},
        {"two bytes", "\xc3\xa9", false, U'\u00e9', 2},
        {"three bytes", "\xe2\x80\x99", false, U'\u2019', 3},
        {"four bytes", "\xf0\x9f\x93\xb7", false, U'\U0001f4f7', 4},
        {"last code point", "\xf4\x8f\xbf\xbf", false, U'\U0010ffff', 4},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false, std::nullopt},
        {"overlong two", "\xc1\xbf", false, std::nullopt},
        {"overlong three", "\xe0\x9f\xbf", false, std::nullopt},
        {"overlong four", "\xf0\x8f\xbf\xbf", false, std::nullopt},
        {"stray continuation", "\x80", false, std::nullopt},
        {"cut short", "\xe2\x80", false, std::nullopt},
        {"not a continuation", "\xc3\x41", false, std::nullopt},
        {"surrogate", "\xed\xa0\x80", false, std::nullopt},
        {"surrogate as WTF-8", "\xed\xa0\x80", true, 0xd800, 3},
    };
    for (const Case& c : cases) {
        // Decoding starts at offset 0; surrogates_too lets encoded surrogate code points through,
        // which are otherwise refused.
        const std::optional<Utf8_character> character = Utf8_character_at(c.bytes, 0, c.surrogates_too);
        ASSERT_EQ(character.has_value(), c.code.has_value()) << c.label;
        if (!character)
            continue;
        EXPECT_EQ(character->code, *c.code) << c.label;
        EXPECT_EQ(character->length, c.length) << c.label;
        // Re-encoding each accepted character must give back the very bytes it came from, so the
        // decoder and Append_utf8 agree at every sequence length.
        std::string again;
        Append_utf8(again, character->code);
        EXPECT_EQ(again, c.bytes) << c.label;
    }
}

}  // namespace
}  // namespace quillot
