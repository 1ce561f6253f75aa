// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Form_style.h"

#include <QLabel>

QFont Ms_sans_serif_font(int pixel_height)
{
    // The static initializer runs only on the first call, so the substitution is registered once
    // per process.
    static const bool substituted = [] {
        QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
        return true;
    }();
    (void)substituted;
    QFont font("MS Sans Serif");
    font.setPixelSize(pixel_height);
    return font;
}

QLabel* Make_label(QWidget* parent, const QString& text, const QRect& bounds, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setGeometry(bounds);
    // The size hint can only enlarge the label. With bounds 60 wide and a hint of 72, the width is
    // 72; with a hint of 50, it stays 60.
    label->resize(qMax(bounds.width(), label->sizeHint().width()), qMax(bounds.height(), label->sizeHint().height()));
    return label;
}

quillot::Rgb Rgb_of(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

void Set_readable_text_colour(QLabel* label, const QColor& colour)
{
    // The palette changes only when Reads_on accepts the colour against the label's window colour;
    // otherwise the label keeps its palette.
    if (!quillot::Reads_on(Rgb_of(colour), Rgb_of(label->palette().color(QPalette::Window))))
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}
