// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/history/history_texts.h"
#include "windows/controls/Folder_watch.h"
#include "windows/controls/Fonts.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillot {
class Run_history;
}

// The runs of the history, newest first: when, where, what was replaced by
// what, how many files, whether it was taken back. Any of them can be taken
// back from here, and the whole history forgotten. Made each time it is
// asked for, shown modally over the main window.
class TForm_history {
public:
    // undo_run takes back the run of the history it is given, as Ctrl+Z does.
    TForm_history(quillot::Run_history& history, std::function<void(const std::string& id)> undo_run);
    ~TForm_history();
    TForm_history(const TForm_history&) = delete;
    TForm_history& operator=(const TForm_history&) = delete;

    HWND Handle() const { return window_; }

    HWND ListView_runs = nullptr;
    HWND Button_undo_run = nullptr;
    HWND Button_clear_history = nullptr;
    HWND Button_close = nullptr;

    // Shows the window over owner, owner disabled, and returns once it is closed.
    void Show_modal(HWND owner);
    void Button_undo_runClick(HWND sender);
    void Button_clear_historyClick(HWND sender);
    // Reads the history again.
    void Show_runs();

private:
    static LRESULT CALLBACK Window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle_message(UINT message, WPARAM w, LPARAM l);
    void Create_controls();
    void Lay_out(UINT dpi);
    void Update_buttons();
    std::optional<std::size_t> Selected_row() const;

    quillot::Run_history& history_;
    std::function<void(const std::string& id)> undo_run_;
    std::vector<quillot::History_row> rows_;
    HWND window_ = nullptr;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Folder_watch> history_watch_;
    bool showing_ = false;
};
