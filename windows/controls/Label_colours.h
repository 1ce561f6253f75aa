// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

// Paints a label on the window's face (WM_CTLCOLORSTATIC): the theme's face
// and text colours, except a credit line in navy, unless a high-contrast
// theme asks for its own colours. Returns the brush for the background.
LRESULT Label_colours(HDC context, bool credit_line);
