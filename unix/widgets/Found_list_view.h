#pragma once

#include <QListView>

// The found list's view: as a list view, and it shows that it has the focus
// even while it is empty, where a list view shows nothing at all.
class Found_list_view : public QListView {
    Q_OBJECT

public:
    using QListView::QListView;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
