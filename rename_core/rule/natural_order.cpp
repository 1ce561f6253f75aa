// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/natural_order.h"

namespace quillot {

std::vector<std::uint32_t> Natural_places(const std::vector<std::string_view>& names)
{
    // The permutation is inverted: by_order lists indexes by place, so by_order {2, 0, 1} gives
    // places {1, 2, 0}.
    const std::vector<std::uint32_t> by_order = Indexes_in_natural_order(names);
    std::vector<std::uint32_t> places(names.size());
    for (std::uint32_t place = 0; place < by_order.size(); ++place)
        places[by_order[place]] = place;
    return places;
}

}  // namespace quillot
