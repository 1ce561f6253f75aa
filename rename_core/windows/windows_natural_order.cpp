// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/system_collation.h"

#include "rename_core/names/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace quillot {

namespace {

// CompareStringEx's answer as a comparison's sign; 0 where it fails.
int Compare_in_user_locale(const std::wstring& left, const std::wstring& right, DWORD flags)
{
    const int result = CompareStringEx(LOCALE_NAME_USER_DEFAULT, flags, left.c_str(), static_cast<int>(left.size()),
                                       right.c_str(), static_cast<int>(right.size()), nullptr, nullptr, 0);
    return result == 0 ? 0 : result - CSTR_EQUAL;
}

}  // namespace

std::vector<std::uint32_t> Indexes_in_natural_order(const std::vector<std::string_view>& names)
{
    std::vector<std::wstring> wide;
    wide.reserve(names.size());
    for (const std::string_view name : names)
        wide.push_back(Wide_string_of(name));
    std::vector<std::uint32_t> by_order(names.size());
    std::iota(by_order.begin(), by_order.end(), 0U);
    // Explorer's order (StrCmpLogicalW): digits as numbers, case left out;
    // then case, then the bytes, so that no two names are ever tied.
    std::sort(by_order.begin(), by_order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int order = Compare_in_user_locale(wide[a], wide[b], SORT_DIGITSASNUMBERS | NORM_IGNORECASE))
            return order < 0;
        if (const int order = Compare_in_user_locale(wide[a], wide[b], SORT_DIGITSASNUMBERS))
            return order < 0;
        return names[a] < names[b];
    });
    return by_order;
}

}  // namespace quillot
