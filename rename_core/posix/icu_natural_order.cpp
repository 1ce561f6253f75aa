// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/system_collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>

namespace quillot {

namespace {

// The ICU locale of the user's collation, as the C library chooses it:
// "fr_FR.UTF-8@euro" is "fr_FR"; C and POSIX are the root collation.
std::string Collation_locale()
{
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    name = name.substr(0, name.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? std::string() : name;
}

struct Collator_closer {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, Collator_closer>;

// A collator with numbers compared as numbers, at strength: secondary
// leaves case out, as a file manager's case-blind order does; tertiary
// tells case apart among names otherwise equal.
Collator Numeric_collator(const std::string& locale, UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(locale.c_str(), &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
    }
    if (U_FAILURE(status))
        return nullptr;
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setStrength(collator.get(), strength);
    return collator;
}

std::u16string Utf16_of(std::string_view name)
{
    std::u16string text(name.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()), &length, name.data(),
                         static_cast<int32_t>(name.size()), 0xfffd, nullptr, &status);
    text.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return text;
}

// Each name's sort key, one after the other in keys, from offsets[i] to
// offsets[i + 1]: a key made once beats a comparison of two names made
// twenty times over.
void Make_sort_keys(const UCollator* collator, const std::vector<std::string_view>& names, std::string& keys,
                    std::vector<std::size_t>& offsets)
{
    offsets.assign(1, 0);
    for (const std::string_view name : names) {
        const std::u16string text = Utf16_of(name);
        const auto* source = reinterpret_cast<const UChar*>(text.data());
        const auto length = static_cast<int32_t>(text.size());
        const std::size_t start = keys.size();
        keys.resize(start + text.size() * 4 + 16);
        auto* key = reinterpret_cast<uint8_t*>(keys.data() + start);
        int32_t needed = ucol_getSortKey(collator, source, length, key, static_cast<int32_t>(keys.size() - start));
        if (static_cast<std::size_t>(needed) > keys.size() - start) {
            keys.resize(start + static_cast<std::size_t>(needed));
            key = reinterpret_cast<uint8_t*>(keys.data() + start);
            needed = ucol_getSortKey(collator, source, length, key, needed);
        }
        // The key ends with a 0 byte, which need not be kept.
        keys.resize(start + static_cast<std::size_t>(std::max(needed - 1, 0)));
        offsets.push_back(keys.size());
    }
}

}  // namespace

std::vector<std::uint32_t> Indexes_in_natural_order(const std::vector<std::string_view>& names)
{
    const std::string locale = Collation_locale();
    const Collator case_blind = Numeric_collator(locale, UCOL_SECONDARY);
    const Collator case_told = Numeric_collator(locale, UCOL_TERTIARY);
    std::string keys;
    std::vector<std::size_t> offsets;
    if (case_blind)
        Make_sort_keys(case_blind.get(), names, keys, offsets);
    const auto key_of = [&](std::uint32_t index) {
        return case_blind ? std::string_view(keys).substr(offsets[index], offsets[index + 1] - offsets[index])
                          : std::string_view();
    };
    std::vector<std::uint32_t> by_order(names.size());
    std::iota(by_order.begin(), by_order.end(), 0U);
    std::sort(by_order.begin(), by_order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int order = key_of(a).compare(key_of(b)))
            return order < 0;
        if (case_told) {
            UErrorCode status = U_ZERO_ERROR;
            const UCollationResult result =
                ucol_strcollUTF8(case_told.get(), names[a].data(), static_cast<int32_t>(names[a].size()),
                                 names[b].data(), static_cast<int32_t>(names[b].size()), &status);
            if (U_SUCCESS(status) && result != UCOL_EQUAL)
                return result == UCOL_LESS;
        }
        return names[a] < names[b];
    });
    return by_order;
}

}  // namespace quillot
