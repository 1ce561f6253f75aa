#include "rename_core/session/window_runs.h"

#include "rename_core/run/rename_run.h"

namespace quillot {

Window_runs::Window_runs(Run_controls& controls, std::unique_ptr<File_system> file_system,
                         Run_history::Folder_opener open_state_folder)
    : controls_(controls),
      file_system_(std::move(file_system)),
      history_(std::move(open_state_folder))
{}

template <typename Action>
void Window_runs::Guarded(bool renaming, Action&& action)
{
    if (!control_.Begin())
        return;
    pacing_.Restart();
    renaming_in_told_ = false;
    controls_.Run_starts();
    struct Ending {
        Window_runs& runs;
        ~Ending()
        {
            runs.control_.End();
            runs.controls_.Run_ends();
        }
    } ending{*this};
    if (renaming)
        control_.Renaming();
    action();
}

void Window_runs::Run()
{
    Guarded(false, [this] { Run_rename(*this, *file_system_, last_run_, &history_); });
}

// An undo reads its record before it renames: it renames from the start,
// and no input reaches the controls meanwhile.
void Window_runs::Undo_newest()
{
    Guarded(true, [this] { Undo_newest_run(*this, *file_system_, last_run_, history_); });
}

void Window_runs::Undo_recorded(const std::string& id)
{
    Guarded(true, [this, &id] { Undo_recorded_run(*this, *file_system_, last_run_, history_, id); });
}

// One clock a listed entry: the batches are looked at only when events are.
bool Window_runs::Process_pending_events()
{
    if (!pacing_.Listing_events_due())
        return false;
    controls_.Found_publish_if_due();
    controls_.Handle_pending_events();
    return true;
}

bool Window_runs::Renaming_progress(const Run_record& record)
{
    control_.Renaming();
    // An undo still reading its record does not know its folder yet.
    if (!renaming_in_told_ && !record.folder_path.empty()) {
        renaming_in_told_ = true;
        controls_.Renaming_in(record.folder_path);
    }
    if (!pacing_.Renaming_events_due())
        return false;
    // The marks are drawn by the turn that follows: both are what showing
    // the progress costs.
    const bool progress_shown = pacing_.List_update_due();
    if (progress_shown)
        controls_.Found_show_progress(record.rows_done);
    controls_.Handle_pending_events();
    if (progress_shown)
        pacing_.Progress_shown();
    return true;
}

void Window_runs::Show_message(std::string_view text, std::string_view caption)
{
    control_.End();
    controls_.Show_box(text, caption);
}

}  // namespace quillot
