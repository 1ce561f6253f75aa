// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/run/rename_run.h"

#include "rename_core/names/path_parts.h"
#include "rename_core/rule/file_dates.h"
#include "rename_core/rule/rename_order.h"
#include "rename_core/run/crash_repairs_report.h"
#include "rename_core/system/file_identity.h"
#include "rename_core/texts/io_error.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace quillot {

namespace {

constexpr const Path_style& style = native_path_style;

// The rule as the window gives it now.
Rename_rule Rule_of(Run_window& window)
{
    return Rename_rule(window.Search_text(), window.Replacement_text(), window.Rule_options_chosen());
}

// The rule made again after an edit made while the list is being made, and
// only then: a pattern is compiled once unless its text changes. An edit
// that does not make a rule finds nothing more; the rule of the run, made
// once the list is, says what is wrong.
void Follow_edits(Run_window& window, Rename_rule& rule)
{
    std::string search = window.Search_text();
    std::string replacement = window.Replacement_text();
    const Rule_options options = window.Rule_options_chosen();
    if (search == rule.Search() && replacement == rule.Replacement_text() && options == rule.Options())
        return;
    try {
        rule = Rename_rule(std::move(search), std::move(replacement), options);
    } catch (const Rule_error&) {
        rule = Rename_rule();
    }
}

// A name the rule cannot be applied to ends the listing with the name
// shown and pointed at.
bool Matches_or_point_at(Run_window& window, const Rename_rule& rule, std::string_view name, std::string& path,
                         std::size_t folder_length)
{
    try {
        return rule.Matches(name);
    } catch (const Io_error&) {
        path.resize(folder_length);
        path += name;
        window.Found_append(path);
        window.Found_listing_done();
        window.Found_failed(window.Found_count() - 1);
        throw;
    }
}

// Returns false when the user asked to stop while the list was being made.
// Each listed file's identity is printed as it is listed: undo will give
// back only the file the run found.
bool Collect_matching_files(Run_window& window, Open_folder& folder, const std::string& directory,
                            std::deque<std::uint32_t>& fingerprints)
{
    // Made again whenever the window has handled events: an edit made while
    // the list is being made applies to the entries examined after it.
    Rename_rule rule = Rule_of(window);
    // Every path starts with the folder: written once, each name after it.
    std::string path = Join_path(directory, "", style);
    const std::size_t folder_length = path.size();
    Directory_entry entry;
    while (folder.Next(entry)) {
        if (window.Process_pending_events())
            Follow_edits(window, rule);
        if (window.Stop_requested())
            return false;
        if (Is_dot_entry(entry.name) || entry.is_directory)
            continue;
        if (Matches_or_point_at(window, rule, entry.name, path, folder_length)) {
            path.resize(folder_length);
            path += entry.name;
            const std::optional<File_identity> identity = folder.Identity_of_listed(entry);
            fingerprints.push_back(identity ? Fingerprint_of(*identity) : 0);
            window.Found_append(path);
        }
    }
    return true;
}

// Renames from to to inside the folder; when that fails, the window points
// the user at the row before the error goes on.
void Rename_or_point_at(Run_window& window, Open_folder& folder, std::size_t index, std::string_view from,
                        std::string_view to)
{
    try {
        folder.Rename(from, to);
    } catch (const Io_error& error) {
        window.Found_failed(index);
        throw Failure_on_file(error, from, to);
    }
}

// The new name of row index's file; when none can be made (too long, or a
// pattern that runs past the library's limit), the window points the user at
// the row before the error goes on.
std::optional<std::string> New_name_or_point_at(Run_window& window, const Run_record& record, std::size_t index,
                                                std::string_view name)
{
    try {
        return record.rule.New_name(name, Facts_at(record, index));
    } catch (const Io_error& error) {
        window.Found_failed(index);
        throw Failure_on_file(error, name, {});
    }
}

// Renames the file of row index, if its name holds the search text; true
// when the run counts it.
bool Rename_row(Run_window& window, Open_folder& folder, Run_record& record, std::size_t index)
{
    const std::string_view name = window.Found_name(index);
    const std::optional<std::string> new_name = New_name_or_point_at(window, record, index, name);
    if (!new_name)
        return false;
    if (!Is_acceptable_new_name(*new_name)) {
        window.Found_failed(index);
        throw Failure_on_file(Io_error(io_code::invalid_file_name), name, *new_name);
    }
    if (*new_name != name) {
        Rename_or_point_at(window, folder, index, name, *new_name);
        ++record.renamed_files;
    }
    return true;
}

std::int32_t Rename_found_files(Run_window& window, Open_folder& folder, Run_record& record, Written_record* recorded)
{
    std::int32_t count = 0;
    const std::size_t row_count = window.Found_count();
    for (std::size_t index = 0; index < row_count; ++index) {
        // The record notes how far the run got each time the window
        // answered: at the window's rhythm, with no clock of its own.
        const bool answered = window.Renaming_progress(record);
        if (window.Stop_requested())
            break;
        if (Rename_row(window, folder, record, index))
            ++count;
        record.rows_done = index + 1;
        if (recorded && answered)
            recorded->Progress(record);
    }
    window.Renaming_progress(record);
    return count;
}

// What the rule's fields take of the listed files, before the record is
// written, as it keeps them: their places in the counter's order, their
// dates. The window answers the desktop meanwhile, as it does while
// renaming. False when the user asked to stop.
bool Gather_facts(Run_window& window, const Open_folder& folder, Run_record& record)
{
    if (!record.rule.Needs().Any())
        return true;
    const File_dates dates(folder);
    std::optional<std::vector<Name_facts>> facts = Facts_of_files(
        record.rule, window.Found_count(),
        [&](std::size_t row) { return std::optional<std::string_view>(window.Found_name(row)); },
        [&](std::size_t row, const Facts_needed& needed, Name_facts& row_facts) {
            dates.Read(window.Found_name(row), needed, row_facts);
        },
        [&] {
            window.Renaming_progress(record);
            return window.Stop_requested();
        });
    if (!facts)
        return false;
    record.facts = std::make_shared<const std::vector<Name_facts>>(std::move(*facts));
    return true;
}

// The new name the run gives row's file, or nothing where it gives none or
// cannot make one (the run stops there when it comes to it).
std::optional<std::string> Planned_new_name(Run_window& window, const Run_record& record, std::uint32_t row)
{
    try {
        return record.rule.New_name(window.Found_name(row), Facts_at(record, row));
    } catch (const Io_error&) {
        return std::nullopt;
    }
}

// What the record keeps of each row, in the found list's new order.
void Reorder_rows_kept(Run_record& record, const std::vector<std::uint32_t>& order)
{
    if (!record.fingerprints.empty()) {
        std::deque<std::uint32_t> prints;
        for (const std::uint32_t row : order)
            prints.push_back(record.fingerprints[row]);
        record.fingerprints = std::move(prints);
    }
    if (record.facts) {
        std::vector<Name_facts> facts;
        facts.reserve(order.size());
        for (const std::uint32_t row : order)
            facts.push_back((*record.facts)[row]);
        record.facts = std::make_shared<const std::vector<Name_facts>>(std::move(facts));
    }
}

// A row whose new name a later row's file still holds, where that file
// gets another name too, is renamed after it: the found list is put in the
// renaming's order before the record is written, so that the record, the
// undo and the window all read one order. The rows of a cycle keep theirs.
// False when the user asked to stop meanwhile.
bool Order_rows_to_free_names(Run_window& window, Run_record& record)
{
    const std::size_t rows = window.Found_count();
    if (rows < 2)
        return true;
    const Row_names_index index(rows, [&](std::uint32_t row) { return window.Found_name(row); });
    std::size_t asked = 0;
    bool stopped = false;
    // Along a chain each row is asked of right after it was found to hold
    // the name before: its new name, made then, serves again.
    std::uint32_t last_holder = 0;
    std::optional<std::string> last_holders_new_name;
    const auto holder = [&](std::uint32_t row) -> std::optional<std::uint32_t> {
        if (++asked % 4096 == 0) {
            window.Renaming_progress(record);
            stopped = stopped || window.Stop_requested();
        }
        std::optional<std::string> new_name = std::exchange(last_holders_new_name, std::nullopt);
        if (!new_name || last_holder != row)
            new_name = Planned_new_name(window, record, row);
        if (stopped || !new_name || *new_name == window.Found_name(row))
            return std::nullopt;
        const std::optional<std::uint32_t> held_by = index.Row_named(*new_name);
        if (!held_by)
            return std::nullopt;
        std::optional<std::string> holders_new_name = Planned_new_name(window, record, *held_by);
        if (!holders_new_name || *holders_new_name == window.Found_name(*held_by))
            return std::nullopt;
        last_holder = *held_by;
        last_holders_new_name = std::move(holders_new_name);
        return held_by;
    };
    const std::vector<std::uint32_t> order = Order_freeing_names(rows, holder);
    if (stopped)
        return false;
    if (!order.empty()) {
        window.Found_reorder(order);
        Reorder_rows_kept(record, order);
    }
    return true;
}

// The box's message as it always read, its count in bare digits in every
// language: scripts and the benchmarks read it.
void Show_count(Run_window& window, std::size_t count, const Open_folder* folder)
{
    window.Show_message(std::string(ui_text::count_message_text) + std::to_string(count) + Crash_repairs_text(folder),
                        ui_text::count_message_caption);
}

// Every run can be taken back, also after the window is closed: one whose
// record cannot be written renames nothing, and says where the history is.
[[noreturn]] void Refuse_unrecorded_run(const Run_recorder& history)
{
    const std::string where = history.Shown_path();
    throw Io_error(io_code::run_not_recorded,
                   std::string(ui_text::run_not_recorded) +
                       (where.empty() ? "" : "\n" + std::string(ui_text::history_folder_is) + ui_text::Quoted(where)));
}

// A run that renamed nothing leaves nothing in the history.
void End_record(Written_record* recorded, Run_record& record, Run_window& window)
{
    if (!recorded)
        return;
    if (record.renamed_files == 0) {
        recorded->Forget();
        record.record_id.clear();
    } else {
        recorded->Run_ended(record, window);
    }
}

}  // namespace

void Run_rename(Run_window& window, File_system& file_system, Run_record& record, Run_recorder* history)
{
    record = Run_record{};
    window.Found_clear();
    // Read once, so that every listed path names the folder that was actually
    // read, even when the field is edited while the list is being made.
    const std::string directory = window.Directory_text();
    // A search text or replacement that makes no rule is refused before the
    // folder is read.
    Rule_of(window);
    const std::unique_ptr<Open_folder> folder = file_system.Open_folder_at(directory + style.separator);
    const bool listed = !folder || Collect_matching_files(window, *folder, directory, record.fingerprints);
    window.Found_listing_done();
    std::int32_t count = 0;
    // Stopped while listing: nothing is renamed, and the box says so as it
    // does for a stop while renaming.
    if (folder && listed) {
        record.folder_path = folder->Full_path() + style.separator;
        record.folder = folder->Identity();
        record.folder_born = folder->Birth_time();
        record.time =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        record.rule = Rule_of(window);
        if (!Gather_facts(window, *folder, record) || !Order_rows_to_free_names(window, record)) {
            Show_count(window, 0, folder.get());
            return;
        }
        std::unique_ptr<Written_record> recorded;
        if (history && window.Found_count() > 0) {
            recorded = history->Record_run(record, window);
            if (!recorded)
                Refuse_unrecorded_run(*history);
            record.record_id = recorded->Id();
        }
        try {
            count = Rename_found_files(window, *folder, record, recorded.get());
        } catch (const Io_error&) {
            End_record(recorded.get(), record, window);
            Tell_crash_repairs(window, folder.get());
            throw;
        }
        End_record(recorded.get(), record, window);
    }
    Show_count(window, static_cast<std::size_t>(count), folder.get());
}

}  // namespace quillot
