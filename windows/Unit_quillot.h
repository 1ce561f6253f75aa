#pragma once

#include "rename_core/preview/change_gathering.h"
#include "rename_core/preview/preview_worker.h"
#include "rename_core/session/window_runs.h"
#include "rename_core/system/file_system.h"
#include "windows/controls/Directory_outline.h"
#include "windows/controls/Folder_watch.h"
#include "windows/controls/Fonts.h"
#include "windows/controls/Found_list.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <mutex>
#include <string>

// The main window: the three fields, the found list, the folder tree, the
// run button and the help button. Its runs go through the engine's
// Window_runs, which it hands its controls.
class TForm1 : private quillot::Run_controls {
public:
    explicit TForm1(std::unique_ptr<quillot::File_system> file_system = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_; }

    // The classic form's names, as the Qt window keeps them
    // (unix/Unit_quillot.h says which role each numbered one has).
    HWND Label_file_search = nullptr;
    HWND Edit_file_search = nullptr;
    std::unique_ptr<Found_list> ListBox_file_found;
    HWND Label_directory = nullptr;
    HWND Edit_find_path = nullptr;
    std::unique_ptr<TDirectoryOutline> DirectoryOutline1;
    HWND Button_run = nullptr;
    HWND Label1 = nullptr;
    HWND Edit_file_replace = nullptr;
    HWND SpeedButton2 = nullptr;
    HWND Label11 = nullptr;
    // How the search text is read: all off at start, the first occurrence
    // of the text as typed.
    HWND CheckBox_every_occurrence = nullptr;
    HWND CheckBox_ignore_case = nullptr;
    HWND CheckBox_regular_expression = nullptr;
    HWND CheckBox_fields = nullptr;
    // The case of the new names and the part of the name the rule works
    // on, under the preview's line: "inchangée" and "le nom entier" at start.
    HWND Label_case = nullptr;
    HWND ComboBox_case = nullptr;
    HWND Label_part = nullptr;
    HWND ComboBox_part = nullptr;
    // What "Lancer" would do, in one line under the options.
    HWND Label_preview = nullptr;

    void DirectoryOutline1Change(HWND sender);
    void Button_runClick(HWND sender);
    void SpeedButton2Click(HWND sender);
    // "Annuler le renommage": the list's context menu, and Ctrl+Z where the
    // focus is not in a text field.
    void Action_undo_runTriggered(HWND sender);
    // "Historique des renommages…": the list's context menu.
    void Action_historyTriggered(HWND sender);
    // Takes back the run of the history named id, as Ctrl+Z takes back the newest.
    void Undo_history_run(const std::string& id);
    // The window as started on a folder: "Répertoire:" holds path, and the
    // search text is next to be typed.
    void Start_on_folder(const std::string& path);

    // The window's own keys, before a message is dispatched: F1, Ctrl+Z,
    // Escape during a run, no input to the controls while renaming, and the
    // keyboard's moves between controls. True when the message is taken.
    bool Pre_translate(MSG& message);

    const quillot::Run_record& Last_run() const { return runs_.Last_run(); }

private:
    static LRESULT CALLBACK Window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle_message(UINT message, WPARAM w, LPARAM l);
    void Create_controls();
    void Fit_in_work_area();
    void Follow_history();
    void Widen_preview_line(int client_width);
    void Lay_out(UINT dpi);
    void Order_for_keyboard();
    void Name_for_assistive_technology();
    void Create_preview();
    // The fields or the options changed: the list shows the preview again.
    void Preview_fields_changed();
    void On_preview_ready();
    // Not while a run renames, and the preview rests meanwhile; once following
    // again, the folder is read again.
    void Follow_disk_changes(bool follow);
    // Changes on disk are gathered, then the folder is read again.
    void On_folder_changed();
    void On_folder_changes_gathered();

    void On_command(int id, int code, HWND control);
    LRESULT On_notify(const NMHDR& header);
    void On_next_dialog_control(WPARAM w, LPARAM l);
    void On_activate(WORD state, bool minimized);
    void Give_focus_back();
    void On_close();
    void On_drop_files(HDROP drop);
    void On_context_menu(HWND control, POINT at);
    void On_dpi_changed(UINT dpi, const RECT& suggested);
    void On_draw_item(const DRAWITEMSTRUCT& item);
    bool Is_text_field(HWND control) const;
    // Lets the window dispatch what is pending, through Pre_translate.
    void Dispatch_pending_messages();

    std::string Directory_text() override;
    std::string Search_text() override;
    std::string Replacement_text() override;
    quillot::Rule_options Rule_options_chosen() override;
    void Found_clear() override;
    void Found_append(std::string_view path) override;
    void Found_publish() override;
    void Found_publish_if_due() override;
    std::size_t Found_count() override;
    std::string_view Found_name(std::size_t index) override;
    void Found_point_at_failed(std::size_t index) override;
    void Found_show_progress(std::size_t rows_done) override;
    void Handle_pending_events() override;
    void Run_starts() override;
    void Run_ends() override;
    void Show_box(std::string_view text, std::string_view caption) override;

    HWND window_ = nullptr;
    // The control that had the focus when the window was last left.
    HWND focus_when_left_ = nullptr;
    quillot::Window_runs runs_;
    // Known after each run or undo; at start-up, from the history's names alone.
    bool run_to_take_back_ = false;
    // The control that had the focus when the run or the undo began.
    HWND focus_before_run_ = nullptr;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Font> caption_font_;
    HICON help_glyph_ = nullptr;
    // Closed while a run lasted: the window goes once the run has returned.
    bool close_after_run_ = false;
    bool quit_seen_ = false;
    int quit_code_ = 0;
    // The newest preview the worker handed over, until the window takes it.
    std::mutex preview_mutex_;
    std::shared_ptr<const quillot::Preview_shown> preview_waiting_;
    unsigned preview_waiting_request_ = 0;
    bool preview_in_list_ = true;
    std::string watched_directory_;
    std::unique_ptr<Folder_watch> folder_watch_;
    std::unique_ptr<Folder_watch> history_watch_;
    quillot::Change_gathering folder_changes_;
    // Last: it ends, and hands nothing more, before the rest goes.
    std::unique_ptr<quillot::Preview_worker> preview_worker_;
};

// The one main window, for the program's lifetime.
extern TForm1* Form1;
