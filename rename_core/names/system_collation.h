// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillot {

// The names' indexes in the order the system's file manager shows them in:
// each system's layer has its own (ICU's collator, CompareStringEx).
std::vector<std::uint32_t> Indexes_in_natural_order(const std::vector<std::string_view>& names);

}  // namespace quillot
