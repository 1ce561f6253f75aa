// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/history/run_history.h"
#include "rename_core/preview/change_gathering.h"
#include "rename_core/preview/preview_worker.h"
#include "rename_core/run/run_record.h"
#include "rename_core/session/found_list_rows.h"
#include "rename_core/session/run_control.h"
#include "rename_core/session/session_view.h"
#include "rename_core/system/file_system.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace quillot {

// What a main window does that is not about a control, whatever library
// draws it: one run or undo at a time, on a thread of its own, its rows and
// progress shown at the window's rhythm; what Ctrl+Z takes back; the
// preview of what "Lancer" would do as the fields change, and the folder
// read again as it changes on disk. Each window owns one, hands it its
// view, and tells it its events.
//
// The window never waits for the disk while a run lasts: the run renames on
// its own thread and hands the window what to draw; Escape, the close box
// and a session ending stop it between two renames.
class Window_session {
public:
    Window_session(Session_view& view, std::unique_ptr<File_system> run_files,
                   std::unique_ptr<File_system> preview_files,
                   Run_history::Folder_opener open_state_folder = Open_user_state_folder);
    // A run still going stops before its next file, and is waited for.
    ~Window_session();
    Window_session(const Window_session&) = delete;
    Window_session& operator=(const Window_session&) = delete;

    // The window's controls are there: the preview starts on their fields,
    // and Ctrl+Z is told whether the history has a run to take back.
    void Start();

    // "Lancer": the run starts, unless one lasts.
    void Run();
    // Ctrl+Z: the newest run of the history not yet taken back.
    void Undo_newest();
    // The run of the history named id, as the history window asks.
    void Undo_recorded(const std::string& id);

    // A field or an option changed.
    void Fields_changed();
    // The window is active again: the folder and the history may have
    // changed while nobody watched.
    void Window_back();
    // The watched folder changed on disk; the wait the view was asked for
    // is over.
    void Folder_changed();
    void Changes_gathered();
    // The history's folder changed: another window's run, or the
    // terminal's, can be taken back here too.
    void History_changed();
    // The session ends: a run stops before its next file, and is waited
    // for, as the system may end the program once the window answers.
    void End();

    const Found_list_rows& Rows() const { return rows_; }
    Run_control& Control() { return control_; }
    // The session's own history, which the run's thread uses while a run
    // lasts: read on the window's thread only while none does.
    Run_history& History() { return history_; }
    // The history as the history window reads it: a store of its own over
    // the same folder, as another window's would be, so that it reads and
    // forgets runs while a run writes its record.
    Run_history History_to_show() const { return Run_history(open_state_folder_); }
    // The last run as the window shows it: only while no run lasts is it
    // the run's own record.
    const Run_record& Last_run() const { return *shown_record_; }
    bool Has_run_to_take_back();
    // Ctrl+Z from where the focus is.
    bool Undo_shortcut_applies(bool focus_in_text_field);

private:
    class Run_thread_window;
    // The fields as "Lancer" found them, and as they are edited while the
    // run lists: the run reads them on its thread.
    struct Fields {
        std::string directory;
        std::string search;
        std::string replacement;
        Rule_options options;
    };

    template <typename Action>
    void Start_run(bool renaming, Action action);
    void Finish_run();
    void Wait_for_window(std::function<void()> task);
    void Turn();
    void Ask_for_turn();
    void Show_rows(bool all);
    void Show_marks();
    Fields Fields_now();

    void Show_preview(std::shared_ptr<const Preview_shown> shown);
    void Follow_disk_changes(bool follow);
    void Watch(const std::string& directory, bool anew);
    void Tell_undo_available();

    Session_view& view_;
    std::unique_ptr<File_system> run_files_;
    Run_history::Folder_opener open_state_folder_;
    Run_history history_;
    Run_control control_;
    // The run's own record, which only its thread touches while it lasts,
    // and the copy the window shows meanwhile, as the run hands it over.
    Run_record record_;
    Run_record progress_record_;
    const Run_record* shown_record_ = &record_;
    Found_list_rows rows_;

    // Between the run's thread and the window's.
    std::mutex handover_mutex_;
    Fields fields_;
    std::atomic<bool> fields_edited_ = false;
    std::unique_ptr<Run_record> progress_handed_;
    std::vector<std::pair<std::string, std::string>> boxes_;
    std::exception_ptr failure_;
    std::condition_variable window_answered_;
    bool window_has_answered_ = false;
    std::atomic<bool> turn_asked_ = false;
    std::atomic<bool> listing_done_ = false;
    std::atomic<std::size_t> failed_row_ = no_row;
    static constexpr std::size_t no_row = static_cast<std::size_t>(-1);
    std::unique_ptr<Run_thread_window> run_window_;
    std::thread run_thread_;
    bool started_ = false;

    // The preview's life.
    Change_gathering gathering_;
    std::string watched_;
    bool following_ = true;
    bool preview_in_list_ = true;
    // Last: it ends, and hands nothing more, before the rest goes.
    std::unique_ptr<Preview_worker> preview_worker_;
};

}  // namespace quillot
