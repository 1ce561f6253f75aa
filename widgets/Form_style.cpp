/*
 * Gives Qt widgets the classic form look: a pixel-sized MS Sans Serif with free fallback fonts,
 * labels that grow to their text, and text colours set through the palette.
 */
#include "widgets/Form_style.h"

#include <QLabel>

QFont Ms_sans_serif_font(int pixel_height)
{
    // The substitutions are registered once for the process, on the first call.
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
    // Each side takes the larger of the bounds and the text's needs: bounds 60 wide with text
    // needing 72 give 72.
    label->resize(qMax(bounds.width(), label->sizeHint().width()), qMax(bounds.height(), label->sizeHint().height()));
    return label;
}

void Set_text_colour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
