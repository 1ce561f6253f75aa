// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/run/run_record.h"

#include "rename_core/system/file_identity.h"
#include "rename_core/texts/io_error.h"

#include <algorithm>

namespace quillot {

// Null both when the record keeps no facts and when row lies past the rows it kept facts for.
const Name_facts* Facts_at(const Run_record& record, std::size_t row)
{
    return record.facts && row < record.facts->size() ? &(*record.facts)[row] : nullptr;
}

std::optional<std::string> Recorded_new_name(std::size_t row, std::string_view name, const Run_record& record)
{
    // A rule whose fields take facts the record lacks for row names nothing.
    const Name_facts* facts = Facts_at(record, row);
    // Missing facts matter only when the rule asks for some; a rule needing none is handed null.
    if (!facts && record.rule.Needs().Any())
        return std::nullopt;
    try {
        return record.rule.New_name(name, facts);
    } catch (const Io_error&) {
        // A name the rule cannot make counts as no name, so the row is treated as not renamed.
        return std::nullopt;
    }
}

bool Changes_name(std::size_t row, std::string_view name, const Run_record& record)
{
    const std::optional<std::string> new_name = Recorded_new_name(row, name, record);
    return new_name && *new_name != name;
}

std::uint32_t Fingerprint_at(const Run_record& record, std::size_t row)
{
    // A row past the kept prints, as in an older record with none, reads as 0.
    return row < record.fingerprints.size() ? record.fingerprints[row] : 0;
}

bool Is_listed_file(const Run_record& record, std::size_t row, const File_identity& identity)
{
    const std::uint32_t print = Fingerprint_at(record, row);
    if (print == 0)
        return true;
    // Birth time is compared only when both it and the listing's end are known; a file born after
    // the listing is not the run's.
    return Is_print_of(print, identity) && (identity.born == 0 || record.time == 0 || identity.born <= record.time);
}

const Undo_failure* Undo_failure_at(const Run_record& record, std::size_t row)
{
    // The failures are kept in descending row order, so this comparator makes lower_bound stop at
    // the first row not above row: among rows 9, 5, 2, a search for 5 stops at 5.
    const auto found = std::lower_bound(record.undo_failures.begin(), record.undo_failures.end(), row,
                                        [](const Undo_failure& failure, std::size_t r) { return failure.row > r; });
    // A failure the retry under way has already given back is no longer reported.
    return found != record.undo_failures.end() && found->row == row && !found->given_back ? &*found : nullptr;
}

}  // namespace quillot
