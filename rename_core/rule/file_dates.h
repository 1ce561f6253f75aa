// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/rule/name_facts.h"
#include "rename_core/system/file_system.h"

#include <string>
#include <string_view>

namespace quillot {

// The dates a made name takes from the files of one open folder: the
// modification time in the user's local time, the date taken from the
// file's own metadata; and the size, which the counter may number by.
class File_dates {
public:
    explicit File_dates(const Open_folder& folder);

    // Into facts, those needed; a date that cannot be told leaves its fault.
    void Read(std::string_view name, const Facts_needed& needed, Name_facts& facts) const;

private:
    const Open_folder& folder_;
    std::string folder_path_;  // with its separator
};

}  // namespace quillot
