// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/file_dates.h"

#include "rename_core/names/path_parts.h"
#include "rename_core/rule/date_taken.h"
#include "rename_core/rule/wall_clock.h"
#include "rename_core/texts/io_error.h"

namespace quillot {

// The folder's path is joined with an empty name so that it ends in its separator, and Read can
// append a file's name to it directly.
File_dates::File_dates(const Open_folder& folder)
    : folder_(folder),
      folder_path_(Join_path(folder.Full_path(), "", native_path_style))
{}

void File_dates::Read(std::string_view name, const Facts_needed& needed, Name_facts& facts) const
{
    // Each fact is read only when needed; a missing value is stored as 0 with its fault beside it,
    // so one unreadable file raises nothing.
    if (needed.modified) {
        const std::optional<std::int64_t> modified = folder_.Modified_time(name);
        facts.modified = modified ? Local_wall_clock(*modified) : 0;
        facts.modified_fault = modified ? 0 : io_code::file_not_found;
    }
    if (needed.taken) {
        // Read_date_taken opens the file by its full native path and never raises, so its time and
        // fault are copied as they are.
        const Date_taken taken = Read_date_taken(folder_path_ + std::string(name));
        facts.taken = taken.time;
        facts.taken_fault = taken.fault;
    }
    if (needed.size) {
        const std::optional<std::uint64_t> size = folder_.File_size(name);
        facts.size = size.value_or(0);
        facts.size_fault = size ? 0 : io_code::file_not_found;
    }
}

}  // namespace quillot
