#include "windows/controls/Label_colours.h"

namespace {

constexpr COLORREF navy = RGB(0, 0, 128);

bool High_contrast()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

}  // namespace

LRESULT Label_colours(HDC context, bool credit_line)
{
    SetBkColor(context, GetSysColor(COLOR_BTNFACE));
    SetTextColor(context, credit_line && !High_contrast() ? navy : GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}
