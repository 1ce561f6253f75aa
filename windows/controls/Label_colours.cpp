// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Label_colours.h"

#include "rename_core/session/readable_colour.h"

namespace {

constexpr COLORREF navy = RGB(0, 0, 128);

bool High_contrast()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

quillot::Rgb Rgb_of(COLORREF colour)
{
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

}  // namespace

LRESULT Label_colours(HDC context, bool credit_line)
{
    SetBkColor(context, GetSysColor(COLOR_BTNFACE));
    // The credit line's navy only where it reads on the user's face colour:
    // dark custom colours (high contrast off) get their own text colour.
    const bool navy_reads = quillot::Reads_on(Rgb_of(navy), Rgb_of(GetSysColor(COLOR_BTNFACE))) && !High_contrast();
    SetTextColor(context, credit_line && navy_reads ? navy : GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}
