// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Found_list_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <climits>

Found_list_view::Found_list_view(QWidget* parent) : QListView(parent)
{
    setItemDelegate(&rows_);
}

int Found_list_view::Row_count() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QSize Found_list_view::First_row_size() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = model()->index(0, modelColumn(), rootIndex());
    return itemDelegateForIndex(first)->sizeHint(option, first);
}

// All rows take the first row's height, as in a list of uniform items: the
// height is asked of the delegate once, not of every row.
int Found_list_view::Row_height() const
{
    if (row_height_ > 0)
        return row_height_;
    if (Row_count() == 0)
        return std::max(1, fontMetrics().height());
    row_height_ = std::max(1, First_row_size().height());
    return row_height_;
}

int Found_list_view::Rows_per_page() const
{
    return std::max(1, viewport()->height() / Row_height());
}

// The row under a point of the viewport, -1 above the first; may be past
// the last.
int Found_list_view::Row_at(int viewport_y) const
{
    const long long y = static_cast<long long>(viewport_y) + verticalOffset();
    return y < 0 ? -1 : static_cast<int>(std::min<long long>(y / Row_height(), INT_MAX));
}

QRect Found_list_view::Row_rect(int row) const
{
    const int height = Row_height();
    return {-horizontalOffset(), row * height - verticalOffset(), std::max(widest_row_, viewport()->width()), height};
}

QRect Found_list_view::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        index.column() != modelColumn())
        return {};
    return Row_rect(index.row());
}

QModelIndex Found_list_view::indexAt(const QPoint& point) const
{
    const int row = Row_at(point.y());
    if (row < 0 || row >= Row_count())
        return {};
    return model()->index(row, modelColumn(), rootIndex());
}

int Found_list_view::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int Found_list_view::verticalOffset() const
{
    return verticalScrollBar()->value();
}

// The rows' whole height, which is all a layout of rows of one height is.
void Found_list_view::Set_scroll_ranges()
{
    const int height = Row_height();
    const long long rows_height = static_cast<long long>(Row_count()) * height;
    const int page_height = viewport()->height();
    verticalScrollBar()->setSingleStep(height);
    verticalScrollBar()->setPageStep(page_height);
    verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<long long>(rows_height - page_height, 0, INT_MAX)));
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 3);
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, widest_row_ - viewport()->width()));
}

void Found_list_view::updateGeometries()
{
    Set_scroll_ranges();
    QAbstractItemView::updateGeometries();
}

// What a list view would lay out row by row comes down to the rows' height
// and the widest row seen: the first row is measured here, the others as
// they are drawn.
void Found_list_view::doItemsLayout()
{
    row_height_ = 0;
    if (Row_count() > 0)
        widest_row_ = std::max(widest_row_, First_row_size().width());
    QAbstractItemView::doItemsLayout();
}

void Found_list_view::reset()
{
    row_height_ = 0;
    widest_row_ = 0;
    QListView::reset();
}

// A row wider than any drawn before makes the list scroll further; the new
// range waits for the next layout, as it may not change while painting.
void Found_list_view::Widen_to(int width)
{
    if (width <= widest_row_)
        return;
    widest_row_ = width;
    scheduleDelayedItemsLayout();
}

void Found_list_view::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    // The rows may have come since the last layout: the row must be in range
    // to be scrolled to.
    Set_scroll_ranges();
    const int height = Row_height();
    const int page_height = viewport()->height();
    const int top = index.row() * height;
    int value = verticalOffset();
    switch (hint) {
    case PositionAtTop: value = top; break;
    case PositionAtBottom: value = top + height - page_height; break;
    case PositionAtCenter: value = top - (page_height - height) / 2; break;
    case EnsureVisible:
        if (top < value)
            value = top;
        else if (top + height > value + page_height)
            value = top + height - page_height;
        break;
    }
    verticalScrollBar()->setValue(value);
}

void Found_list_view::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
}

QModelIndex Found_list_view::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = Row_count();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, modelColumn(), rootIndex());
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row -= Rows_per_page(); break;
    case MovePageDown: row += Rows_per_page(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = count - 1; break;
    // A single column: sideways, the keys show the rest of a long path.
    case MoveLeft: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); return current;
    case MoveRight: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); return current;
    }
    return model()->index(std::clamp(row, 0, count - 1), modelColumn(), rootIndex());
}

void Found_list_view::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    const int first = std::max(0, Row_at(area.top()));
    const int last = std::min(Row_count() - 1, Row_at(area.bottom()));
    QItemSelection selection;
    if (first <= last)
        selection.select(model()->index(first, modelColumn(), rootIndex()),
                         model()->index(last, modelColumn(), rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion Found_list_view::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex() || range.left() > modelColumn() || range.right() < modelColumn())
            continue;
        const QRect rows = Row_rect(range.top()).united(Row_rect(range.bottom()));
        region += rows.intersected(viewport()->rect());
    }
    return region;
}

void Found_list_view::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (Row_count() > 0)
        Paint_rows(painter, event->rect());
    else if (hasFocus())
        Paint_focus_of_empty_list(painter);
}

// Only the rows in the area are asked for, measured and drawn.
void Found_list_view::Paint_rows(QPainter& painter, const QRect& area)
{
    const int first = std::max(0, Row_at(area.top()));
    const int last = std::min(Row_count() - 1, Row_at(area.bottom()));
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        Widen_to(itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = Row_rect(row);
        option.state = state;
        if (!(index.flags() & Qt::ItemIsEnabled))
            option.state &= ~QStyle::State_Enabled;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (hasFocus() && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void Found_list_view::Paint_focus_of_empty_list(QPainter& painter)
{
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void Found_list_view::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void Found_list_view::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

// Past the list view's own handlers, which would look for rows it never
// laid out.
void Found_list_view::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles)
{
    QAbstractItemView::dataChanged(top_left, bottom_right, roles);
}

void Found_list_view::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (hasFocus())
        Tell_assistive_technology(QAccessible::Focus, current);
    QAbstractItemView::currentChanged(current, previous);
}

void Found_list_view::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (!selected.isEmpty())
        Tell_assistive_technology(QAccessible::SelectionAdd, selected.first().topLeft());
    if (!deselected.isEmpty())
        Tell_assistive_technology(QAccessible::SelectionRemove, deselected.first().topLeft());
    QAbstractItemView::selectionChanged(selected, deselected);
}

// A row's place among the list's accessible children is its number.
void Found_list_view::Tell_assistive_technology(QAccessible::Event event_type, const QModelIndex& index)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    QAccessibleEvent event(this, event_type);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}

void Found_list_view::Show_marks_changed(int first_row, int last_row)
{
    viewport()->update();
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(first_row);
    event.setLastRow(last_row);
    event.setFirstColumn(0);
    event.setLastColumn(0);
    QAccessible::updateAccessibility(&event);
}
