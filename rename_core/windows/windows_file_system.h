// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/system/file_system.h"

namespace quillot {

// The file-system layer over Win32's wide calls: the folder opened by its
// \\?\ path, so that no length limit or name rewriting applies, then listed
// and renamed in through its handle alone, never replacing a file. The
// folder stays open for as long as its Open_folder lives, with no sharing
// for delete, so that nothing can rename, move or delete it under the run.
class Windows_file_system : public File_system {
public:
    std::unique_ptr<Open_folder> Open_folder_at(const std::string& folder_path) override;
    // A name Windows does not keep as given, or longer than 255 UTF-16 units.
    std::optional<int> Refusal_of_new_name(std::string_view new_name) const override;
};

}  // namespace quillot
