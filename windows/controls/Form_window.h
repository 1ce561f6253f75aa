// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/controls/Layout.h"

#include <windows.h>

#include <string_view>

// What both windows are made of.

// Registers a window class with the program's icon, an arrow cursor and
// the theme's face colour.
void Register_form_class(const wchar_t* name, WNDPROC procedure);

// A child control; text is bytes of the wide-text coding.
HWND Make_child(HWND parent, const wchar_t* kind, std::string_view text, DWORD style, int id, DWORD ex_style = 0);

// Moves a control to its designed place at the monitor's dots per inch.
void Place(HWND control, const Control_place& place, UINT dpi);

// Shows window over owner, owner disabled, the focus on focus when it is
// given, and dispatches messages, the dialog keys included, until showing
// turns false; then hides it and gives owner its activation back. A quit
// asked meanwhile is asked again once the window is hidden.
void Show_modal_window(HWND window, HWND owner, HWND focus, bool& showing);

// The object a window procedure works for: tied to the window when it is
// created (its creation parameter), null for the messages before that.
template <typename Form>
Form* Form_of(HWND window, UINT message, LPARAM l)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
