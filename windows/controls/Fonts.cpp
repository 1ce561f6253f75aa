// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Fonts.h"

#include "windows/controls/Layout.h"

// A negative height asks for the character height rather than the cell height, scaled from 96 dpi:
// 8 at 144 dpi gives -12.
Font::Font(int height, UINT dpi)
    : font_(CreateFontW(-Scaled(height, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                        L"MS Sans Serif"))
{}

Font::~Font()
{
    DeleteObject(font_);
}

void Set_font(HWND control, const Font& font)
{
    // TRUE redraws the control at once; the control does not own the font, so the Font must
    // outlive its use.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
}
