// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/row_marks.h"

#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#include <exception>

namespace quillot {

Row_mark Mark_of_row(const Run_record& record, std::size_t row, std::string_view name, bool failed_row)
{
    // The checks go in order of priority: the failed row shows its cross even if the record also
    // lists it, and an undo failure outranks a rename.
    if (failed_row)
        return Row_mark::failed;
    if (Undo_failure_at(record, row))
        return Row_mark::not_given_back;
    // A row the run has reached is ticked only where Changes_name also holds for it.
    if (row < record.rows_done && Changes_name(row, name, record))
        return Row_mark::renamed;
    return Row_mark::none;
}

std::string Tip_of_row(const Run_record& record, std::size_t row, std::string_view name, bool failed_row)
{
    switch (Mark_of_row(record, row, name, failed_row)) {
    case Row_mark::none: return {};
    case Row_mark::not_given_back:
        return std::string(ui_text::not_given_back) + Io_error_message(Undo_failure_at(record, row)->code);
    case Row_mark::renamed:
    case Row_mark::failed: break;
    }
    // Renamed and failed rows both show the rule's new name, and only the heading differs; a rule
    // that gives no name leaves just the heading.
    const std::string_view heading = failed_row ? ui_text::not_renamed_to : ui_text::renamed_to;
    try {
        return std::string(heading) + record.rule.New_name(name, Facts_at(record, row)).value_or("");
    } catch (const std::exception& error) {
        // The new name could not be made (too long): that is the news.
        return std::string(heading) + error.what();
    }
}

}  // namespace quillot
