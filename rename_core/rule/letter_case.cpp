// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/letter_case.h"

#include "rename_core/names/utf8.h"

#include "rename_core/rule/character_tables.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace quillot {

namespace {

// Binary search over a table sorted by its first member; a code with no entry, including every
// code above U+FFFF since no char16_t key can equal it, comes back unchanged.
template <std::size_t size>
char32_t Mapped(const std::array<std::pair<char16_t, char16_t>, size>& table, char32_t code)
{
    const auto found = std::lower_bound(table.begin(), table.end(), code,
                                        [](const auto& pair, char32_t wanted) { return pair.first < wanted; });
    return found != table.end() && found->first == code ? found->second : code;
}

// Ranges are inclusive pairs sorted by start: upper_bound finds the first range starting after
// code, and code is in the one before it if it does not pass that range's end. With ranges (0x100,
// 0x17F), (0x180, 0x24F), code 0x150 lands before the second, and 0x150 <= 0x17F.
template <std::size_t size>
bool In_ranges(const std::array<std::pair<char16_t, char16_t>, size>& ranges, char32_t code)
{
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), code,
                                        [](char32_t wanted, const auto& range) { return wanted < range.first; });
    return after != ranges.begin() && code <= std::prev(after)->second;
}

bool Is_ascii_letter(char32_t code)
{
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

bool Is_cased(char32_t code)
{
    // ASCII is answered without the tables.
    return code < 0x80 ? Is_ascii_letter(code) : In_ranges(cased_ranges, code);
}

bool Is_case_ignorable(char32_t code)
{
    if (code < 0x80)
        return code == '\'' || code == '.' || code == ':' || code == '^' || code == '`';
    return In_ranges(case_ignorable_ranges, code);
}

bool Is_word_character(char32_t code)
{
    if (code < 0x80)
        return (code >= '0' && code <= '9') || code == '\'' || Is_ascii_letter(code);
    // Besides the ranges, U+2019 counts as a word character, so a typographic apostrophe keeps a
    // word going just as '\'' does.
    return code == U'\u2019' || In_ranges(word_character_ranges, code);
}

constexpr char32_t capital_sigma = 0x03a3;
constexpr char32_t final_sigma = 0x03c2;

// Unicode's Final_Sigma condition for the character at index: a cased
// letter before it and none after it, case-ignorable characters passed
// over on both sides.
bool Ends_a_word(const std::vector<std::optional<char32_t>>& codes, std::size_t index)
{
    // An entry that codes no character is neither cased nor ignorable, so it stops the scan on
    // either side.
    const auto cased_at = [&](std::size_t at) { return codes[at] && Is_cased(*codes[at]); };
    const auto ignorable_at = [&](std::size_t at) { return codes[at] && Is_case_ignorable(*codes[at]); };
    std::size_t before = index;
    while (before > 0 && ignorable_at(before - 1))
        --before;
    if (before == 0 || !cased_at(before - 1))
        return false;
    // For "ΟΔΟΣ." with index 3, Δ's neighbour Ο before is cased, the '.' after is skipped as
    // ignorable, and the end is reached, so the sigma ends a word.
    std::size_t after = index + 1;
    while (after < codes.size() && ignorable_at(after))
        ++after;
    return after == codes.size() || !cased_at(after);
}

// Each character of text, or each byte that codes none, with its length.
template <typename Each>
void For_each_character(std::string_view text, Each each)
{
    // Bytes below 0x80 go out as their own code; a byte from 0x80 up that does not start a
    // decodable character goes out alone, with no code, and decoding resumes at the next byte.
    for (std::size_t index = 0; index < text.size();) {
        const auto byte = static_cast<unsigned char>(text[index]);
        const auto character = byte >= 0x80 ? Utf8_character_at(text, index) : std::nullopt;
        if (character) {
            each(std::optional<char32_t>(character->code), text.substr(index, character->length));
            index += character->length;
        } else {
            each(byte < 0x80 ? std::optional<char32_t>(byte) : std::nullopt, text.substr(index, 1));
            ++index;
        }
    }
}

}  // namespace

char32_t Simple_upper_case(char32_t code)
{
    // ASCII upper and lower letters lie 0x20 apart.
    if (code < 0x80)
        return code >= 'a' && code <= 'z' ? code - 0x20 : code;
    return Mapped(simple_upper_case, code);
}

char32_t Simple_lower_case(char32_t code)
{
    if (code < 0x80)
        return code >= 'A' && code <= 'Z' ? code + 0x20 : code;
    return Mapped(simple_lower_case, code);
}

char32_t Simple_title_case(char32_t code)
{
    // Title case differs from upper case only for the letters listed in title_case_unlike_upper;
    // every other code takes its upper case.
    if (code < 0x80)
        return Simple_upper_case(code);
    const auto found = std::lower_bound(title_case_unlike_upper.begin(), title_case_unlike_upper.end(), code,
                                        [](const auto& pair, char32_t wanted) { return pair.first < wanted; });
    return found != title_case_unlike_upper.end() && found->first == code ? found->second : Simple_upper_case(code);
}

std::string In_case(std::string_view text, Name_case name_case)
{
    if (name_case == Name_case::unchanged)
        return std::string(text);
    // Codes and their bytes are gathered first because the final sigma test looks ahead of the
    // current character.
    std::vector<std::optional<char32_t>> codes;
    std::vector<std::string_view> pieces;
    For_each_character(text, [&](std::optional<char32_t> code, std::string_view bytes) {
        codes.push_back(code);
        pieces.push_back(bytes);
    });
    std::string out;
    out.reserve(text.size());
    bool in_word = false;
    bool first_letter_done = false;
    for (std::size_t index = 0; index < codes.size(); ++index) {
        // A byte that codes nothing is copied as it is and ends the current word.
        if (!codes[index]) {
            out.append(pieces[index]);
            in_word = false;
            continue;
        }
        const char32_t code = *codes[index];
        bool title = false;
        switch (name_case) {
        // Any character after a non-word character is titled: "jean-paul l'été" becomes "Jean-Paul
        // L'été", since '-' and ' ' end words and '\'' does not.
        case Name_case::each_word: title = !in_word; break;
        case Name_case::first_letter: title = !first_letter_done && Is_cased(code); break;
        default: break;
        }
        // Only a cased character uses up the first letter, so "2019 voyage" becomes "2019 Voyage"
        // in first_letter case.
        first_letter_done = first_letter_done || Is_cased(code);
        // Updated after the title choice, so the choice rests on the previous character.
        in_word = Is_word_character(code);
        // Upper case ignores titling, and the sigma rule applies only where the character is
        // lowered.
        if (name_case == Name_case::upper)
            Append_utf8(out, Simple_upper_case(code));
        else if (title)
            Append_utf8(out, Simple_title_case(code));
        else if (code == capital_sigma && Ends_a_word(codes, index))
            Append_utf8(out, final_sigma);
        else
            Append_utf8(out, Simple_lower_case(code));
    }
    return out;
}

// Upper case alone, with no words and no sigma rule: "été.jpg" and "Été.JPG" both fold to
// "ÉTÉ.JPG".
std::string Case_folded(std::string_view name)
{
    std::string folded;
    folded.reserve(name.size());
    For_each_character(name, [&](std::optional<char32_t> code, std::string_view bytes) {
        if (code)
            Append_utf8(folded, Simple_upper_case(*code));
        else
            folded.append(bytes);
    });
    return folded;
}

}  // namespace quillot
