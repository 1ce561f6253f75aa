// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Terminal_output.h"

#ifdef _WIN32
#include "rename_core/names/wide_text.h"

#include <io.h>
#include <windows.h>
#endif

#include "rename_core/names/hex_digits.h"
#include "rename_core/names/utf8.h"

std::string Printable(std::string_view name)
{
    return Printable(name, false);
}

std::string Printable_message(std::string_view message)
{
    return Printable(message, true);
}

// Input is walked byte by byte, and the order of the tests matters. A kept line break comes first,
// and the backslash is tested before the printable range because 0x5c lies inside it. For example,
// "a\b" gives "a\\b", while DEL (0x7f) and other control bytes become \x with two hex digits.
std::string Printable(std::string_view name, bool keep_line_breaks)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t index = 0; index < name.size();) {
        const auto byte = static_cast<unsigned char>(name[index]);
        if (byte == '\n' && keep_line_breaks) {
            out += name[index++];
        } else if (byte == '\\') {
            out += "\\\\";
            ++index;
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += name[index++];
        } else if (const auto character = byte >= 0x80 ? quillot::Utf8_character_at(name, index) : std::nullopt) {
            out.append(name.substr(index, character->length));
            index += character->length;
        } else {
            out += "\\x" + quillot::Hex_digits(byte, 2);
            ++index;
        }
    }
    return out;
}

std::string Json_string(std::string_view text)
{
    std::string out = "\"";
    for (const char byte : text) {
        if (byte == '"' || byte == '\\')
            out += '\\';
        if (byte == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(byte) < 0x20)
            out += "\\u00" + quillot::Hex_digits(static_cast<unsigned char>(byte), 2);
        else
            out += byte;
    }
    return out + "\"";
}

std::string Base64(std::string_view bytes)
{
    static constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes takes four characters, so 4 bytes give 8. For example,
    // "Ma" becomes "TWE=".
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        // The cast keeps a byte at 0x80 or above from being sign-extended before it is shifted
        // into the 24-bit group.
        std::uint32_t group = static_cast<unsigned char>(bytes[at]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[at + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[at + 2]);
        out += digits[(group >> 18) & 0x3f];
        out += digits[(group >> 12) & 0x3f];
        out += left > 1 ? digits[(group >> 6) & 0x3f] : '=';
        out += left > 2 ? digits[group & 0x3f] : '=';
    }
    return out;
}

void Write_text(std::FILE* to, std::string_view text)
{
#ifdef _WIN32
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(to)));
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so a pipe or a file falls through to
    // fwrite. The flush sends bytes already buffered in the stream ahead of this text.
    if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)) {
        std::fflush(to);
        const std::wstring wide = quillot::Wide_string_of(text);
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
#endif
    std::fwrite(text.data(), 1, text.size(), to);
}
