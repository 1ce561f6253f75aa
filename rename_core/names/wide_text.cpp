// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/wide_text.h"

#include "rename_core/names/utf8.h"
#include "rename_core/texts/io_error.h"

#include <cstdint>

namespace quillot {

namespace {

bool Is_high_surrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool Is_low_surrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A code point past 0xffff is split into a pair: 0x1f600 less 0x10000 is 0xf600, whose top ten
// bits give 0xd83d and whose low ten give 0xde00. Anything lower, a lone surrogate included, is
// one unit.
void Append_code_unit(std::u16string& wide, char32_t point)
{
    if (point < 0x10000) {
        wide.push_back(static_cast<char16_t>(point));
        return;
    }
    point -= 0x10000;
    wide.push_back(static_cast<char16_t>(0xD800 | (point >> 10)));
    wide.push_back(static_cast<char16_t>(0xDC00 | (point & 0x3FF)));
}

[[noreturn]] void Refuse()
{
    throw Io_error(io_code::invalid_file_name);
}

// The code point that starts at bytes[index]; moves index past it.
char32_t Decode_one(std::string_view bytes, std::size_t& index)
{
    // Surrogates are let through so that a lone one decodes to its own code unit.
    const std::optional<Utf8_character> character = Utf8_character_at(bytes, index, true);
    if (!character)
        Refuse();
    index += character->length;
    return character->code;
}

}  // namespace

std::string Bytes_of_wide(std::u16string_view wide)
{
    std::string bytes;
    // A unit codes to three bytes at most, and a pair of two units codes to four.
    bytes.reserve(wide.size() * 3);
    for (std::size_t index = 0; index < wide.size(); ++index) {
        const char32_t unit = wide[index];
        // Only a high unit followed by a low one makes a pair: d83d de00 gives 0x10000 plus 0x3d
        // shifted by 10 plus 0x200, which is 0x1f600. Any other surrogate is written alone.
        if (Is_high_surrogate(unit) && index + 1 < wide.size() && Is_low_surrogate(wide[index + 1])) {
            Append_utf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (wide[index + 1] - 0xDC00));
            ++index;
        } else {
            Append_utf8(bytes, unit);
        }
    }
    return bytes;
}

std::u16string Wide_of_bytes(std::string_view bytes)
{
    std::u16string wide;
    wide.reserve(bytes.size());
    std::size_t index = 0;
    while (index < bytes.size())
        Append_code_unit(wide, Decode_one(bytes, index));
    return wide;
}

#ifdef _WIN32
// Both the copy into std::wstring and the reinterpret_cast below rely on wchar_t holding one
// UTF-16 unit.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Wide_string_of(std::string_view bytes)
{
    const std::u16string wide = Wide_of_bytes(bytes);
    return std::wstring(wide.begin(), wide.end());
}

std::string Bytes_of_wide(std::wstring_view wide)
{
    return Bytes_of_wide(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}
#endif

}  // namespace quillot
