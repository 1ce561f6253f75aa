#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillot {

// The order a file manager shows names in: runs of digits compared as
// numbers ("IMG_2" before "IMG_10"), letters without their case or marks
// ("été" beside "ete"); names equal so are ordered by their bytes.
bool Naturally_before(std::string_view left, std::string_view right);

// Each name's place, from 0, in that order.
std::vector<std::uint32_t> Natural_places(const std::vector<std::string_view>& names);

}  // namespace quillot
