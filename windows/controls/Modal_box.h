// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <windows.h>

// A modal message box owned by the program's active window (the main window
// when none of ours is active): while it shows, that window is disabled, and
// afterwards it comes back with its focus. Texts are bytes of the wide-text
// coding. icon is 0 (none) or an MB_ICON value.
void Show_modal_box(UINT icon, std::string_view caption, std::string_view text);

// The window boxes are owned by when none of the program's is active.
void Set_main_window(HWND window);
