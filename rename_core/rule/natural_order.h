// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/names/system_collation.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillot {

// Each name's place, from 0, in the order the system's file manager shows
// names in for the user's language: the system's own collation, runs of
// digits compared as numbers ("IMG_2" before "IMG_10"), case weighing only
// where nothing else tells two names apart, and names it holds equal
// ordered by their bytes. Linux: ICU's collator for LC_COLLATE (the root
// collation for C and POSIX), as Qt's QCollator sorts for Dolphin. Windows:
// CompareStringEx for the user's locale, as Explorer sorts. Names that are
// not UTF-8 are weighed with U+FFFD for each bad byte.
std::vector<std::uint32_t> Natural_places(const std::vector<std::string_view>& names);

}  // namespace quillot
