// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace quillot {

namespace {

// Linearises each channel on the sRGB curve and weights it as WCAG 2 does, so white gives 1 and
// black 0.
double Relative_luminance(const Rgb& colour)
{
    const auto linear = [](int value) {
        const double channel = value / 255.0;
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

}  // namespace

double Contrast_ratio(const Rgb& one, const Rgb& other)
{
    const double lighter = std::max(Relative_luminance(one), Relative_luminance(other));
    const double darker = std::min(Relative_luminance(one), Relative_luminance(other));
    // Adding 0.05 to both keeps black finite: white on black gives 1.05 / 0.05 = 21, and a colour
    // against itself gives 1.
    return (lighter + 0.05) / (darker + 0.05);
}

bool Reads_on(const Rgb& text, const Rgb& face)
{
    // The test is inclusive, so exactly 4.5 still reads.
    return Contrast_ratio(text, face) >= readable_contrast;
}

}  // namespace quillot
