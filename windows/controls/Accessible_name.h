// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <windows.h>

// Gives a control the name a screen reader reads for it, where no label
// names it (a glyph button, a list, a tree), through the system's
// accessibility annotations. text is bytes of the wide-text coding.
void Set_accessible_name(HWND control, std::string_view text);
