// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Layout.h"

int Scaled(int length, UINT dpi)
{
    // MulDiv rounds to the nearest: 10 at 144 dpi gives 15, and 7 gives 10.5, rounded to 11.
    return MulDiv(length, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

RECT Scaled(const Control_place& place, UINT dpi)
{
    // Right and bottom come from the scaled edge plus the scaled size, so a control keeps its
    // scaled width and height.
    const int left = Scaled(place.left, dpi);
    const int top = Scaled(place.top, dpi);
    return {left, top, left + Scaled(place.width, dpi), top + Scaled(place.height, dpi)};
}

SIZE Window_size_for_client(quillot::Window_size client, DWORD style, DWORD ex_style, UINT dpi)
{
    RECT bounds{0, 0, Scaled(client.width, dpi), Scaled(client.height, dpi)};
    // Adds the frame and caption at that dpi's metrics; FALSE means no menu bar.
    AdjustWindowRectExForDpi(&bounds, style, FALSE, ex_style, dpi);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

UINT Dpi_of(HWND window)
{
    const UINT dpi = window ? GetDpiForWindow(window) : GetDpiForSystem();
    // A zero from the system falls back to 96, leaving lengths unscaled.
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}
