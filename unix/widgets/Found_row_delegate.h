// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// A found row as the style draws a list row (its panel, the mark, the text
// where it puts a line of it), but with the path drawn and measured as one
// run of text. The style lays a row's text out for line
// breaks twice for each paint and once more to measure it; a path is never
// broken, and during a run, where the list shows new rows many times a
// second, that layout was most of what the list cost.
class Found_row_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The row's option with an empty text, which the style lays out as
    // quickly as a row with no text, and as high as one with text; the
    // row's own text is handed back.
    QStyleOptionViewItem Row_with_empty_text(const QStyleOptionViewItem& option, const QModelIndex& index,
                                             QString& text) const;
};
