// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillot {

// One character of UTF-8 text: its code point and how many bytes code it.
struct Utf8_character {
    char32_t code = 0;
    std::size_t length = 0;
};

// The character whose bytes start at text[index], or nothing where they
// code none: a stray continuation byte, a sequence cut short, an overlong
// form, a code point past U+10FFFF, and a surrogate unless surrogates_too
// (WTF-8, which gives back the lone surrogates of a Windows name).
std::optional<Utf8_character> Utf8_character_at(std::string_view text, std::size_t index, bool surrogates_too = false);

inline bool Is_ascii_digit(char byte)
{
    return byte >= '0' && byte <= '9';
}

// code's bytes, appended to out.
void Append_utf8(std::string& out, char32_t code);

}  // namespace quillot
