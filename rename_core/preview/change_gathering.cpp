// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/change_gathering.h"

#include <algorithm>

namespace quillot {

// first_unread_ keeps the earliest unread change, so repeated changes cannot push the read past
// longest_wait. The wait is clamped to between zero and quiet_wait.
std::chrono::milliseconds Change_gathering::Change_came(Clock::time_point now)
{
    if (!first_unread_)
        first_unread_ = now;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*first_unread_ + longest_wait - now);
    return std::clamp(left, std::chrono::milliseconds(0), quiet_wait);
}

}  // namespace quillot
