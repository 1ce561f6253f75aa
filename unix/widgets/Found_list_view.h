#pragma once

#include <QListView>

// The found list's view: as a list view, and it shows that it has the focus
// even while it is empty, where a list view shows nothing at all.
class Found_list_view : public QListView {
    Q_OBJECT

public:
    using QListView::QListView;

    // The marks of rows first to last changed: the rows in view are painted
    // anew, and assistive technology, when there is any, hears of the rows
    // as it would of a dataChanged (which would make the view lay out every
    // row again).
    void Show_marks_changed(int first_row, int last_row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
