// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Form_window.h"

#include "rename_core/names/wide_text.h"
#include "windows/resource.h"

void Register_form_class(const wchar_t* name, WNDPROC procedure)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = procedure;
    kind.hInstance = instance;
    // The icon comes from the program's own resources; the cursor, with a null instance, is the
    // system's arrow.
    kind.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_MAINICON));
    kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The window's face is the user's theme's, as the classic button face was.
    kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    kind.lpszClassName = name;
    RegisterClassExW(&kind);
}

HWND Make_child(HWND parent, const wchar_t* kind, std::string_view text, DWORD style, int id, DWORD ex_style)
{
    // Made at zero size, for Place to give its bounds at the monitor's dpi; a child window's id
    // travels in the menu handle.
    return CreateWindowExW(ex_style, kind, quillot::Wide_string_of(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                           nullptr);
}

void Place(HWND control, const Control_place& place, UINT dpi)
{
    const RECT bounds = Scaled(place, dpi);
    SetWindowPos(control, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Show_modal_window(HWND window, HWND owner, HWND focus, bool& showing)
{
    // The owner is set at each showing, so one hidden window can be shown over different owners
    // and stays above the one given.
    SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    if (focus)
        SetFocus(focus);
    // The loop runs until a message it dispatches clears showing.
    showing = true;
    MSG message;
    bool quit = false;
    while (showing && !quit) {
        // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop, and a quit's exit
        // code stays in wParam.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        // IsDialogMessageW works Tab, Enter and Escape among the window's controls; a message it
        // takes must not be dispatched again.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The owner is enabled before this window hides, so that it, and not
    // another program's window, becomes active again.
    EnableWindow(owner, TRUE);
    ShowWindow(window, SW_HIDE);
    SetActiveWindow(owner);
    // The WM_QUIT was consumed here, so it is posted again for the outer loop to end the program.
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam));
}
