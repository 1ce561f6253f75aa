#pragma once

#include "rename_core/history/history_undo.h"
#include "rename_core/history/run_history.h"
#include "rename_core/run/run_record.h"
#include "rename_core/run/run_window.h"
#include "rename_core/session/run_control.h"
#include "rename_core/system/file_system.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quillot {

// The part of a run that is about a window's controls, which each window
// library draws its own way: the fields read, the found list filled and
// pointed at, the window's events handled, its controls quieted while a run
// or an undo lasts.
class Run_controls : public Rule_fields, public Found_rows {
public:
    // Every appended row shows now; or only when the last batch is old enough.
    virtual void Found_publish() = 0;
    virtual void Found_publish_if_due() = 0;
    // The run stopped on row index: it is marked, selected and in view.
    virtual void Found_point_at_failed(std::size_t index) = 0;
    // The marks of the rows in view are drawn anew, and the row the run has
    // reached brought into view.
    virtual void Found_show_progress(std::size_t rows_done) = 0;

    // The window system's pending events, handled now.
    virtual void Handle_pending_events() = 0;
    // A run or an undo starts: the list shows its rows, the buttons and the
    // folder's watching rest; it ended: all is as before.
    virtual void Run_starts() = 0;
    virtual void Run_ends() = 0;
    // The run renames in this folder from now on.
    virtual void Renaming_in(const std::string& /*folder_path*/) {}
    // A box with one button, unless the window is going away.
    virtual void Show_box(std::string_view text, std::string_view caption) = 0;
};

// What both windows do alike around their controls: one run or undo at a
// time, its events paced, its progress shown, the run and its undo made
// over the file layer, and the history of runs. Each window owns one and
// hands it its controls.
class Window_runs : private Run_window {
public:
    Window_runs(Run_controls& controls, std::unique_ptr<File_system> file_system,
                Run_history::Folder_opener open_state_folder = Open_user_state_folder);

    // "Lancer".
    void Run();
    // Ctrl+Z: the newest run of the history not yet taken back.
    void Undo_newest();
    // The run of the history named id, as the history window asks.
    void Undo_recorded(const std::string& id);
    bool Has_run_to_take_back() { return quillot::Has_run_to_take_back(last_run_, history_); }

    Run_control& Control() { return control_; }
    const Run_record& Last_run() const { return last_run_; }
    Run_history& History() { return history_; }

private:
    // Runs action as a run or an undo, unless one lasts already.
    template <typename Action>
    void Guarded(bool renaming, Action&& action);

    std::string Directory_text() override { return controls_.Directory_text(); }
    std::string Search_text() override { return controls_.Search_text(); }
    std::string Replacement_text() override { return controls_.Replacement_text(); }
    Rule_options Rule_options_chosen() override { return controls_.Rule_options_chosen(); }
    void Found_clear() override { controls_.Found_clear(); }
    void Found_append(std::string_view path) override { controls_.Found_append(path); }
    void Found_listing_done() override { controls_.Found_publish(); }
    std::size_t Found_count() override { return controls_.Found_count(); }
    std::string_view Found_name(std::size_t index) override { return controls_.Found_name(index); }
    void Found_failed(std::size_t index) override { controls_.Found_point_at_failed(index); }
    bool Process_pending_events() override;
    bool Renaming_progress(const Run_record& record) override;
    bool Stop_requested() override { return control_.Stop_requested(); }
    void Show_message(std::string_view text, std::string_view caption) override;

    Run_controls& controls_;
    std::unique_ptr<File_system> file_system_;
    Run_record last_run_;
    Run_history history_;
    Run_control control_;
    Event_pacing pacing_;
    // Whether the run has told the controls which folder it renames in.
    bool renaming_in_told_ = false;
};

}  // namespace quillot
