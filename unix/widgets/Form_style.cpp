#include "unix/widgets/Form_style.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

QFont Ms_sans_serif_font(int pixel_height)
{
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
    label->resize(qMax(bounds.width(), label->sizeHint().width()), qMax(bounds.height(), label->sizeHint().height()));
    return label;
}

namespace {

double Relative_luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

}  // namespace

double Contrast_ratio(const QColor& one, const QColor& other)
{
    const double lighter = std::max(Relative_luminance(one), Relative_luminance(other));
    const double darker = std::min(Relative_luminance(one), Relative_luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

void Set_readable_text_colour(QLabel* label, const QColor& colour)
{
    if (Contrast_ratio(colour, label->palette().color(QPalette::Window)) < readable_contrast)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}
