// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/rename_journal.h"

#include <cstdlib>
#include <string>

// A line of a journal that reads as a record is written back as the same
// line's record: nothing is read that the writer would not write.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::optional<quillot::Journal_record> record = quillot::Journal_record_of(line);
    if (!record)
        return 0;
    std::string written = quillot::Journal_line_of(*record);
    if (written.empty() || written.back() != '\n')
        std::abort();
    written.pop_back();
    const std::optional<quillot::Journal_record> again = quillot::Journal_record_of(written);
    if (!again || !(*again == *record))
        std::abort();
    return 0;
}
