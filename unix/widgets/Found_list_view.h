// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unix/widgets/Found_row_delegate.h"

#include <QAccessible>
#include <QListView>

// The found list's view: rows of one height, placed by their number alone.
// A list view keeps a position per row, in a list that grows by doubling,
// and lays every row out again as rows come; at a million rows that was
// more memory than the names themselves hold beyond their bytes. This view
// keeps nothing per row: what it draws, hit-tests or scrolls to is computed
// from the row's number, so a frame costs the same at a million rows as at
// ten. It stays a QListView only so that assistive technology reads it as a
// list of rows; none of the list view's own layout is used.
//
// It also shows that it has the focus while it is empty, where a list view
// shows nothing at all.
class Found_list_view : public QListView {
    Q_OBJECT

public:
    explicit Found_list_view(QWidget* parent = nullptr);

    // The marks of rows first to last changed: the rows in view are painted
    // anew, and assistive technology, when there is any, hears of the rows
    // as it would of a dataChanged (which would make the view lay out every
    // row again).
    void Show_marks_changed(int first_row, int last_row);

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    void reset() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                     const QList<int>& roles = {}) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    int horizontalOffset() const override;
    int verticalOffset() const override;

private:
    int Row_count() const;
    QSize First_row_size() const;
    int Row_height() const;
    int Rows_per_page() const;
    int Row_at(int viewport_y) const;
    QRect Row_rect(int row) const;
    void Paint_rows(QPainter& painter, const QRect& area);
    void Paint_focus_of_empty_list(QPainter& painter);
    void Set_scroll_ranges();
    void Widen_to(int width);
    void Tell_assistive_technology(QAccessible::Event event, const QModelIndex& index);

    Found_row_delegate rows_;
    mutable int row_height_ = 0;
    int widest_row_ = 0;
};
