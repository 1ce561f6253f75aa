// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace quillot {

// The folder a path given at start-up names, as a full path: the folder
// itself, or the folder of a file. Nothing when the path names nothing that
// can be reached; the window then shows the path as it was given.
std::optional<std::string> Start_folder_of(const std::string& path);

}  // namespace quillot
