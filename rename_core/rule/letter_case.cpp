#include "rename_core/rule/letter_case.h"

#include "rename_core/rule/character_tables.h"

#include <algorithm>

namespace quillot {

namespace {

template <std::size_t size>
char32_t Mapped(const std::array<std::pair<char16_t, char16_t>, size>& table, char32_t code)
{
    const auto found = std::lower_bound(table.begin(), table.end(), code,
                                        [](const auto& pair, char32_t wanted) { return pair.first < wanted; });
    return found != table.end() && found->first == code ? found->second : code;
}

bool Is_cased_letter(char32_t code)
{
    return Simple_upper_case(code) != code || Simple_lower_case(code) != code;
}

bool Is_word_character(char32_t code)
{
    return (code >= '0' && code <= '9') || code == '\'' || code == U'\u2019' || Is_cased_letter(code);
}

// Each character of text, or each byte that codes none, with its length.
template <typename Each>
void For_each_character(std::string_view text, Each each)
{
    for (std::size_t index = 0; index < text.size();) {
        const auto byte = static_cast<unsigned char>(text[index]);
        const auto character = byte >= 0x80 ? Character_at(text, index) : std::nullopt;
        if (character) {
            each(std::optional<char32_t>(character->first), text.substr(index, character->second));
            index += character->second;
        } else {
            each(byte < 0x80 ? std::optional<char32_t>(byte) : std::nullopt, text.substr(index, 1));
            ++index;
        }
    }
}

}  // namespace

std::optional<std::pair<char32_t, std::size_t>> Character_at(std::string_view text, std::size_t index)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const auto is_continuation = [&](std::size_t at) { return at < text.size() && (byte(at) & 0xc0) == 0x80; };
    const unsigned char lead = byte(index);
    if (lead >= 0xc2 && lead <= 0xdf && is_continuation(index + 1))
        return std::pair{static_cast<char32_t>(((lead & 0x1f) << 6) | (byte(index + 1) & 0x3f)), std::size_t{2}};
    if (lead >= 0xe0 && lead <= 0xef && is_continuation(index + 1) && is_continuation(index + 2)) {
        const auto code =
            static_cast<char32_t>(((lead & 0x0f) << 12) | ((byte(index + 1) & 0x3f) << 6) | (byte(index + 2) & 0x3f));
        if (code >= 0x800 && (code < 0xd800 || code > 0xdfff))
            return std::pair{code, std::size_t{3}};
    }
    return std::nullopt;
}

void Append_utf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

char32_t Simple_upper_case(char32_t code)
{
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

char32_t Base_letter(char32_t code)
{
    return code < 0x80 ? code : Mapped(base_letters, code);
}

std::string In_case(std::string_view text, Name_case name_case)
{
    if (name_case == Name_case::unchanged)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    bool in_word = false;
    bool first_letter_done = false;
    For_each_character(text, [&](std::optional<char32_t> code, std::string_view bytes) {
        if (!code) {
            out.append(bytes);
            in_word = false;
            return;
        }
        bool upper = false;
        switch (name_case) {
        case Name_case::upper: upper = true; break;
        case Name_case::each_word: upper = !in_word; break;
        case Name_case::first_letter: upper = !first_letter_done && Is_cased_letter(*code); break;
        default: break;
        }
        first_letter_done = first_letter_done || Is_cased_letter(*code);
        in_word = Is_word_character(*code);
        Append_utf8(out, upper ? Simple_upper_case(*code) : Simple_lower_case(*code));
    });
    return out;
}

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
