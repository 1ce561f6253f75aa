// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/session/session_view.h"
#include "rename_core/session/window_session.h"
#include "rename_core/system/file_system.h"
#include "windows/controls/Directory_outline.h"
#include "windows/controls/Folder_watch.h"
#include "windows/controls/Fonts.h"
#include "windows/controls/Found_list.h"

#include <windows.h>

#include <shellapi.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The main window: the three fields, the found list, the folder tree, the
// run button and the help button. What it does beyond its controls is the
// engine's Window_session, which it is the view of.
class TForm1 : private quillot::Session_view {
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
    // on, under the preview's line: "inchangée" and "le nom entier" at start; the
    // counter's order below them, "nom" at start.
    HWND Label_case = nullptr;
    HWND ComboBox_case = nullptr;
    HWND Label_part = nullptr;
    HWND ComboBox_part = nullptr;
    HWND Label_counter_order = nullptr;
    HWND ComboBox_counter_order = nullptr;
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

    quillot::Window_session& Session() { return session_; }

private:
    static LRESULT CALLBACK Window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle_message(UINT message, WPARAM w, LPARAM l);
    void Create_controls();
    void Fit_in_work_area();
    void Widen_preview_line(int client_width);
    void Lay_out(UINT dpi);
    void Order_for_keyboard();
    void Name_for_assistive_technology();
    void Create_preview();
    // What the session posted, on the window's thread.
    void Run_posted_tasks();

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

    std::string Directory_text() override;
    std::string Search_text() override;
    std::string Replacement_text() override;
    quillot::Rule_options Rule_options_chosen() override;
    void Rows_shown(std::size_t count) override;
    void Marks_changed(std::size_t first, std::size_t end) override;
    void Point_at_row(std::size_t row, bool select) override;
    void Show_preview(std::shared_ptr<const quillot::Preview_shown> shown, bool in_list) override;
    void Show_run_rows() override;
    void Busy(bool busy) override;
    void Undo_available(bool available) override;
    void Show_box(std::string_view text, std::string_view caption) override;
    void Watch_folder(const std::string& directory) override;
    void Call_after(std::chrono::milliseconds delay) override;
    void Post(std::function<void()> task) override;

    HWND window_ = nullptr;
    // The control that had the focus when the window was last left.
    HWND focus_when_left_ = nullptr;
    // What the session's threads posted, until the window runs it; it
    // outlives the session, whose threads end with it.
    std::mutex posted_mutex_;
    std::deque<std::function<void()>> posted_;
    quillot::Window_session session_;
    // Whether Ctrl+Z and the list's menu have a run to take back, as the
    // session last said.
    bool run_to_take_back_ = false;
    // The control that had the focus when the run or the undo began.
    HWND focus_before_run_ = nullptr;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Font> caption_font_;
    HICON help_glyph_ = nullptr;
    // Closed while a run lasted: the window goes once the run has ended.
    bool close_after_run_ = false;
    std::unique_ptr<Folder_watch> folder_watch_;
    std::unique_ptr<Folder_watch> history_watch_;
};

// The one main window, for the program's lifetime.
extern TForm1* Form1;
