#include "rename_core/name_set.h"

#include "rename_core/upper_case_table.h"

#include <algorithm>

namespace quillot {

Name_set::Name_set(std::size_t most, bool folds_case) : folds_case_(folds_case)
{
    // Filled to three quarters at most: a miss, the preview's most common
    // look-up, then reads some eight slots side by side.
    const std::size_t capacity = 16 + most + most / 3;
    slots_.assign(capacity, empty);
}

namespace {

char32_t Simple_upper_case(char32_t code)
{
    const auto found = std::lower_bound(simple_upper_case.begin(), simple_upper_case.end(), code,
                                        [](const auto& pair, char32_t wanted) { return pair.first < wanted; });
    return found != simple_upper_case.end() && found->first == code ? found->second : code;
}

// The character of the Basic Multilingual Plane that a valid sequence of
// two or three bytes at name[index] codes, and its length; nothing where
// the bytes code none (left as they are, as the systems compare them).
std::optional<std::pair<char32_t, std::size_t>> Character_at(std::string_view name, std::size_t index)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(name[at]); };
    const auto is_continuation = [&](std::size_t at) { return at < name.size() && (byte(at) & 0xc0) == 0x80; };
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

}  // namespace

std::string Case_folded(std::string_view name)
{
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t index = 0; index < name.size();) {
        const char byte = name[index];
        if (byte >= 'a' && byte <= 'z') {
            folded += static_cast<char>(byte - 0x20);
        } else if (const auto character =
                       static_cast<unsigned char>(byte) >= 0x80 ? Character_at(name, index) : std::nullopt) {
            Append_utf8(folded, Simple_upper_case(character->first));
            index += character->second;
            continue;
        } else {
            folded += byte;
        }
        ++index;
    }
    return folded;
}

}  // namespace quillot
