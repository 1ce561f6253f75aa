// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/controls/Fonts.h"

#include <windows.h>

#include <memory>

// The about window: three lines on what the program does, a credit line and
// the program's icon. Shown modally from the main window's help button or
// F1; its close box or a click on the icon closes it. Created hidden at
// start-up and kept until the program ends.
class TForm_about_help_me {
public:
    TForm_about_help_me();
    ~TForm_about_help_me();
    TForm_about_help_me(const TForm_about_help_me&) = delete;
    TForm_about_help_me& operator=(const TForm_about_help_me&) = delete;

    HWND Handle() const { return window_; }

    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND Label11 = nullptr;
    HWND Image1 = nullptr;

    // Shows the window at the centre of owner's screen, owner disabled, and
    // returns once the window is closed.
    void Show_modal(HWND owner);
    void Image1Click(HWND sender);

private:
    static LRESULT CALLBACK Window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle_message(UINT message, WPARAM w, LPARAM l);
    void Create_controls();
    void Lay_out(UINT dpi);
    void Centre_on_screen_of(HWND owner);

    HWND window_ = nullptr;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Font> line_font_;
    HICON icon_ = nullptr;
    bool showing_ = false;
};

// The one about window, for the program's lifetime.
extern TForm_about_help_me* Form_about_help_me;
