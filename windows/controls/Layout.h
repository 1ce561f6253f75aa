// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/session/window_layout.h"

#include <windows.h>

using quillot::Control_place;
namespace main_layout = quillot::main_layout;
namespace about_layout = quillot::about_layout;
namespace history_layout = quillot::history_layout;

// A drop-down list is placed with the height of its open list, which may
// reach past the window.
inline constexpr int drop_down_open_height = 120;

// A length designed at 96 dots per inch, on a monitor of dpi.
int Scaled(int length, UINT dpi);
RECT Scaled(const Control_place& place, UINT dpi);

// The outer bounds of a window whose client area has the designed size.
SIZE Window_size_for_client(quillot::Window_size client, DWORD style, DWORD ex_style, UINT dpi);

// The window's dots per inch (96 where the system cannot tell).
UINT Dpi_of(HWND window);
