// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/history/history_undo.h"

#include "rename_core/run/undo_run.h"
#include "rename_core/texts/ui_texts.h"

namespace quillot {

void Undo_recorded_run(Run_window& window, File_system& file_system, Run_record& record, Run_history& history,
                       const std::string& id)
{
    const std::unique_ptr<Recorded_run> recorded = history.Take_up(id, window, record);
    // An undo refused because the folder is not where the run left it
    // (Folder_changed_error) writes nothing: the run is taken back whole
    // once the folder is back.
    recorded->Undo_ended(record, window, Undo_run(window, file_system, record));
}

namespace {

// What Ctrl+Z would meet first: a run to take back, or one to say it cannot.
bool Ctrl_z_stops_at(const History_entry& entry, const Run_history& history)
{
    return !history.Is_passed_over(entry.id) && !entry.of_other_system &&
           (entry.busy || entry.in_progress || !entry.readable || entry.Ctrl_z_takes_back());
}

}  // namespace

void Undo_newest_run(Run_window& window, File_system& file_system, Run_record& record, Run_history& history)
{
    for (const History_entry& entry : history.Entries()) {
        if (!Ctrl_z_stops_at(entry, history))
            continue;
        // A run going on in another window is the newest still: said, and
        // taken back by the press after it ends, never passed over.
        if (entry.in_progress)
            throw Run_held_elsewhere_error(entry.folder_path);
        if (entry.busy || !entry.readable) {
            history.Pass_over(entry.id);
            if (entry.busy)
                throw Record_busy_error();
            throw Unreadable_record_error(entry.folder_path);
        }
        // A stopped undo leaves the run to the next press; one that cannot
        // read the record leaves it to the history window, and one whose
        // folder has gone to a later press once it is back: the next press
        // of this window goes on to the run before it.
        try {
            Undo_recorded_run(window, file_system, record, history, entry.id);
        } catch (const Unreadable_record_error&) {
            history.Pass_over(entry.id);
            throw;
        } catch (const Folder_changed_error&) {
            history.Pass_over(entry.id);
            throw;
        }
        return;
    }
    if (record.record_id.empty() && record.Can_undo())
        Undo_run(window, file_system, record);
    else
        window.Show_message(ui_text::nothing_to_take_back_text, ui_text::count_message_caption);
}

bool Has_run_to_take_back(const Run_record& record, Run_history& history)
{
    if (record.record_id.empty() && record.Can_undo())
        return true;
    const std::vector<History_entry> entries = history.Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const History_entry& entry) { return Ctrl_z_stops_at(entry, history); });
}

}  // namespace quillot
