// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_window.h"
#include "rename_core/system/file_system.h"

#include <string>
#include <string_view>

namespace quillot {

// What the opening of the folder put right, as lines to add to a box (each
// after a line break), and whether a rename went without a journal; empty
// when there is nothing to say, or no folder.
std::string Crash_repairs_text(const Open_folder* folder);

// A run or undo that ends without its count box still tells what it put
// right, in a box of its own.
void Tell_crash_repairs(Run_window& window, const Open_folder* folder);

}  // namespace quillot
