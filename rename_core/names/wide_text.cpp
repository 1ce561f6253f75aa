#include "rename_core/names/wide_text.h"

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

void Append_code_point(std::string& bytes, char32_t point)
{
    if (point < 0x80) {
        bytes.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (point >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (point >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | (point >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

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
    const auto lead = static_cast<unsigned char>(bytes[index++]);
    if (lead < 0x80)
        return lead;
    int continuation_count;
    char32_t point;
    char32_t smallest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation_count = 1, point = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation_count = 2, point = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation_count = 3, point = lead & 0x07, smallest = 0x10000;
    } else {
        Refuse();
    }
    for (int count = 0; count < continuation_count; ++count) {
        if (index >= bytes.size())
            Refuse();
        const auto next = static_cast<unsigned char>(bytes[index++]);
        if ((next & 0xC0) != 0x80)
            Refuse();
        point = (point << 6) | (next & 0x3F);
    }
    if (point < smallest || point > 0x10FFFF)
        Refuse();
    return point;
}

}  // namespace

std::string Bytes_of_wide(std::u16string_view wide)
{
    std::string bytes;
    bytes.reserve(wide.size() * 3);
    for (std::size_t index = 0; index < wide.size(); ++index) {
        const char32_t unit = wide[index];
        if (Is_high_surrogate(unit) && index + 1 < wide.size() && Is_low_surrogate(wide[index + 1])) {
            Append_code_point(bytes, 0x10000 + ((unit - 0xD800) << 10) + (wide[index + 1] - 0xDC00));
            ++index;
        } else {
            Append_code_point(bytes, unit);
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
