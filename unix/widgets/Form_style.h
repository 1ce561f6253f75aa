// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/session/readable_colour.h"
#include "rename_core/session/window_layout.h"

#include <QColor>
#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

// The windows are laid out in pixels for the classic 8-point Windows font;
// these give that look on a Linux desktop.

// "MS Sans Serif" at a height in pixels, shown with a free sans of the same
// metrics where the original font is missing.
QFont Ms_sans_serif_font(int pixel_height);

// The credit lines' own colour, where the user's theme leaves it readable.
inline const QColor navy_colour{0x00, 0x00, 0x80};
// A Qt colour as the engine's colour rules take it.
quillot::Rgb Rgb_of(const QColor& colour);

// A place of the designed layout, as Qt takes it.
inline QRect Rect_of(const quillot::Control_place& place)
{
    return {place.left, place.top, place.width, place.height};
}

// A label at its place in the window; it grows to fit its text but never
// shrinks, so that no caption is cut where the fallback font is wider than
// the original.
QLabel* Make_label(QWidget* parent, const QString& text, const QRect& bounds, const QFont& font);

// Gives a label its own text colour when that reads on the window's face in
// the user's theme, and leaves it the theme's text colour otherwise.
void Set_readable_text_colour(QLabel* label, const QColor& colour);

// A title and a close box only: no minimize or maximize, so that no modal
// window can be put out of the user's reach.
inline constexpr Qt::WindowFlags close_box_only =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
