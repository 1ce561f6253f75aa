// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/name_set.h"

namespace quillot {

Name_set::Name_set(std::size_t most, bool folds_case) : folds_case_(folds_case)
{
    // Filled to three quarters at most: a miss, the preview's most common
    // look-up, then reads some eight slots side by side.
    const std::size_t capacity = 16 + most + most / 3;
    slots_.assign(capacity, empty);
}

}  // namespace quillot
