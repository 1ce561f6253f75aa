// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

// A font of the family the windows were drawn with, at a height in pixels
// at 96 dots per inch; Windows puts its substitute in place where the
// family is missing. Deleted with the object.
class Font {
public:
    Font(int height, UINT dpi);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT get() const { return font_; }

private:
    HFONT font_;
};

void Set_font(HWND control, const Font& font);
