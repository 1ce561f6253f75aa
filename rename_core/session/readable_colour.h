// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillot {

// A colour of the screen, each channel 0 to 255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The contrast ratio of two colours, 1 to 21, as WCAG 2 measures it.
double Contrast_ratio(const Rgb& one, const Rgb& other);

// The contrast WCAG asks of text (level AA).
inline constexpr double readable_contrast = 4.5;

// Whether a text of that colour reads on face: the credit line's navy is
// drawn only where it does, the theme's own text colour elsewhere, so that
// a dark face never hides it.
bool Reads_on(const Rgb& text, const Rgb& face);

}  // namespace quillot
