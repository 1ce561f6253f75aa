// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Modal_box.h"

#include "rename_core/names/wide_text.h"

namespace {

// Set by Set_main_window; the owner when no window of this thread is active.
HWND main_window = nullptr;

HWND Box_owner()
{
    const HWND active = GetActiveWindow();
    return active ? active : main_window;
}

}  // namespace

void Set_main_window(HWND window)
{
    main_window = window;
}

void Show_modal_box(UINT icon, std::string_view caption, std::string_view text)
{
    const HWND owner = Box_owner();
    // Taken before the box, which moves the focus away and need not give it back.
    const HWND focus = GetFocus();
    MessageBoxW(owner, quillot::Wide_string_of(text).c_str(), quillot::Wide_string_of(caption).c_str(), MB_OK | icon);
    // IsWindow, as the focused control may have been destroyed while the box showed.
    if (focus && IsWindow(focus))
        SetFocus(focus);
}
