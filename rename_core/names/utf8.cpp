// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/utf8.h"

namespace quillot {

std::optional<Utf8_character> Utf8_character_at(std::string_view text, std::size_t index, bool surrogates_too)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index);
    if (lead < 0x80)
        return Utf8_character{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    // Leads 0xc0 and 0xc1 could only start overlong two-byte forms, and 0xf5 and up or a
    // continuation byte start none, so all of these end at the else.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1f, smallest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0f, smallest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut short by the end of text is refused before any byte past that end is read.
    if (index + length > text.size())
        return std::nullopt;
    for (std::size_t at = index + 1; at < index + length; ++at) {
        if ((byte(at) & 0xc0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: for c3 a9, 0x03 shifted by 6 is 0xc0, and joined
        // with 0x29 it gives 0xe9.
        code = (code << 6) | (byte(at) & 0x3f);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    // smallest catches overlong forms: e0 80 af codes 0x2f in three bytes where one would do, and
    // is refused.
    if (code < smallest || code > 0x10ffff || (surrogate && !surrogates_too))
        return std::nullopt;
    return Utf8_character{code, length};
}

// The byte count comes from the size of code alone. A surrogate code point gets three bytes like
// any other below 0x10000, which is what lets a lone surrogate come back.
void Append_utf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

}  // namespace quillot
