// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/system/file_system.h"

namespace quillot {

// The file-system layer over POSIX calls: readdir for the listing, renames
// relative to the open folder that never replace an existing file.
class Posix_file_system : public File_system {
public:
    std::unique_ptr<Open_folder> Open_folder_at(const std::string& folder_path) override;
    std::unique_ptr<Open_folder> Open_folder_to_read(const std::string& folder_path) override;
    // Longer than NAME_MAX bytes.
    std::optional<int> Refusal_of_new_name(std::string_view new_name) const override;
};

}  // namespace quillot
