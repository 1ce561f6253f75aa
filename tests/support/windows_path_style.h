#pragma once

#include "rename_core/path_parts.h"

namespace quillot::testing {

// The rules the path parts were first written for: "c:\photos\a.jpg" splits
// at "\" and at the drive's ":". Kept to show that the split is the same
// rule whatever the platform.
inline constexpr Path_style windows_path_style{"\\:", '\\'};

}  // namespace quillot::testing
