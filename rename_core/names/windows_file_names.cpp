// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/windows_file_names.h"

#include <algorithm>
#include <array>

namespace quillot {

namespace {

constexpr std::string_view refused_characters = "\\/:*?\"<>|";

bool Is_refused_character(char character)
{
    // The cast makes bytes of 0x80 and up large, so the bytes of a multibyte character are never
    // refused here; only ASCII controls and the listed marks are.
    return static_cast<unsigned char>(character) < 0x20 || refused_characters.find(character) != std::string_view::npos;
}

char Upper_ascii(char character)
{
    // Only ASCII letters are changed; the bytes of other characters are compared as they stand.
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool Equal_ignoring_ascii_case(std::string_view one, std::string_view other)
{
    // Ranges of different lengths are unequal, so a stem must be a whole device name, not a prefix
    // of one.
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [](char a, char b) { return Upper_ascii(a) == Upper_ascii(b); });
}

// Windows also takes the superscript digits one to three (as UTF-8) for
// the ports' numbers.
constexpr std::array<std::string_view, 30> device_names{
    "CON",         "PRN",         "AUX",         "NUL",         "COM1",   "COM2",   "COM3",        "COM4",
    "COM5",        "COM6",        "COM7",        "COM8",        "COM9",   "LPT1",   "LPT2",        "LPT3",
    "LPT4",        "LPT5",        "LPT6",        "LPT7",        "LPT8",   "LPT9",   "COM\xC2\xB9", "COM\xC2\xB2",
    "COM\xC2\xB3", "LPT\xC2\xB9", "LPT\xC2\xB2", "LPT\xC2\xB3", "CONIN$", "CONOUT$"};

// The stem ends at the first dot, so "nul.tar.gz" counts as a device name, and a name with no dot
// is taken whole.
bool Is_device_name(std::string_view name)
{
    // "con.txt" and "con .txt" open the console as "con" does.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    return std::any_of(device_names.begin(), device_names.end(),
                       [stem](std::string_view device) { return Equal_ignoring_ascii_case(stem, device); });
}

}  // namespace

bool Is_name_windows_keeps(std::string_view name)
{
    // An empty name, and one ending in a space or a dot, is refused whatever its characters.
    if (name.empty() || name.back() == ' ' || name.back() == '.')
        return false;
    return !Has_character_windows_refuses(name) && !Is_device_name(name);
}

bool Is_fat_short_name(std::string_view name)
{
    // The dot is not among these marks, so a second dot fails: in "a.b.c" the extension "b.c"
    // holds one.
    static constexpr std::string_view marks = "!#$%&'()-@^_`{}~";
    const auto is_short_character = [](char character) {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
               (character >= '0' && character <= '9') || marks.find(character) != std::string_view::npos;
    };
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    // "readme." has a dot but no extension, and "abcdefghi.txt" has a base of nine characters, so
    // both give false.
    if (base.empty() || base.size() > 8 || extension.size() > 3 || (dot != std::string_view::npos && extension.empty()))
        return false;
    return std::all_of(base.begin(), base.end(), is_short_character) &&
           std::all_of(extension.begin(), extension.end(), is_short_character);
}

bool Has_character_windows_refuses(std::string_view name)
{
    // Tests each byte on its own through Is_refused_character, so a name with no ASCII control and
    // no listed mark passes.
    return std::any_of(name.begin(), name.end(), Is_refused_character);
}

}  // namespace quillot
