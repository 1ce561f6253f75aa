#include "rename_core/rule/natural_order.h"

#include "rename_core/rule/letter_case.h"

#include <algorithm>
#include <numeric>

namespace quillot {

namespace {

bool Is_digit(char byte)
{
    return byte >= '0' && byte <= '9';
}

// The character at index as the order weighs it, and its length.
std::pair<char32_t, std::size_t> Weight_at(std::string_view text, std::size_t index)
{
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte < 0x80)
        return {Simple_upper_case(byte), 1};
    if (const auto character = Character_at(text, index))
        return {Simple_upper_case(Base_letter(character->first)), character->second};
    // After every character: a byte that codes none.
    return {0x110000 + byte, 1};
}

// The digits at index, leading zeros aside: compared by length, then as text.
std::string_view Number_at(std::string_view text, std::size_t& index)
{
    const std::size_t start = index;
    while (index < text.size() && Is_digit(text[index]))
        ++index;
    const std::string_view digits = text.substr(start, index - start);
    const std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    return digits.substr(significant);
}

// Negative, zero or positive as left comes before, beside or after right.
int Compare_naturally(std::string_view left, std::string_view right)
{
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        if (Is_digit(left[l]) && Is_digit(right[r])) {
            const std::string_view a = Number_at(left, l);
            const std::string_view b = Number_at(right, r);
            if (a.size() != b.size())
                return a.size() < b.size() ? -1 : 1;
            if (const int order = a.compare(b))
                return order;
            continue;
        }
        const auto [a, a_size] = Weight_at(left, l);
        const auto [b, b_size] = Weight_at(right, r);
        if (a != b)
            return a < b ? -1 : 1;
        l += a_size;
        r += b_size;
    }
    if (l < left.size())
        return 1;
    return r < right.size() ? -1 : 0;
}

}  // namespace

bool Naturally_before(std::string_view left, std::string_view right)
{
    const int order = Compare_naturally(left, right);
    return order != 0 ? order < 0 : left < right;
}

std::vector<std::uint32_t> Natural_places(const std::vector<std::string_view>& names)
{
    std::vector<std::uint32_t> by_order(names.size());
    std::iota(by_order.begin(), by_order.end(), 0U);
    std::sort(by_order.begin(), by_order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return Naturally_before(names[a], names[b]); });
    std::vector<std::uint32_t> places(names.size());
    for (std::uint32_t place = 0; place < by_order.size(); ++place)
        places[by_order[place]] = place;
    return places;
}

}  // namespace quillot
