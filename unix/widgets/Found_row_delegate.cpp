// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Found_row_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QtMath>

namespace {

QStyle* Style_of(const QStyleOptionViewItem& row)
{
    return row.widget ? row.widget->style() : QApplication::style();
}

// What the style leaves on either side of a row's text.
int Text_margin(const QStyleOptionViewItem& row)
{
    return Style_of(row)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, row.widget) + 1;
}

// The colour the style gives a row's text.
QColor Text_colour(const QStyleOptionViewItem& row)
{
    QPalette::ColorGroup group = row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(row.state & QStyle::State_Active))
        group = QPalette::Inactive;
    return row.palette.color(group, row.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
}

}  // namespace

QStyleOptionViewItem Found_row_delegate::Row_with_empty_text(const QStyleOptionViewItem& option,
                                                             const QModelIndex& index, QString& text) const
{
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    text = std::exchange(row.text, QString());
    return row;
}

void Found_row_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The style fits the selection and the focus frame to the text's width:
    // those few rows it draws itself.
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QString text;
    const QStyleOptionViewItem row = Row_with_empty_text(option, index, text);
    QStyle* style = Style_of(row);
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);
    // Where the style puts a line of text, placed in it as the style would;
    // text that starts at its left edge need not be measured for that.
    const int margin = Text_margin(row);
    const QRect line =
        style->subElementRect(QStyle::SE_ItemViewItemText, &row, row.widget).adjusted(margin, 0, -margin, 0);
    const QFontMetricsF metrics(row.font);
    const bool from_left_edge =
        (QStyle::visualAlignment(row.direction, row.displayAlignment) & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    const QSize text_size(from_left_edge ? line.width() : qCeil(metrics.horizontalAdvance(text)),
                          qCeil(metrics.ascent() + metrics.descent()));
    const QRect placed = QStyle::alignedRect(row.direction, row.displayAlignment, text_size, line);
    painter->save();
    painter->setFont(row.font);
    painter->setPen(Text_colour(row));
    painter->drawText(QPointF(placed.left(), placed.top() + metrics.ascent()), text);
    painter->restore();
}

QSize Found_row_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QString text;
    const QStyleOptionViewItem row = Row_with_empty_text(option, index, text);
    const QSize empty = Style_of(row)->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), row.widget);
    return {empty.width() + QFontMetrics(row.font).horizontalAdvance(text), empty.height()};
}
