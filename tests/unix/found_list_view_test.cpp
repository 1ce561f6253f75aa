// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Found_list_view.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

#include <set>

namespace {

// The row count for the large lists. Rows such as 765'432 and million - 1 lie far beyond what a
// single frame shows.
constexpr int million = 1'000'000;

// Rows that cost nothing to hold: row N is "/dossier/fichier_N", and one
// row may be given a long name.
class Numbered_rows : public QAbstractListModel {
public:
    // long_row -1 marks no row as long, since rows start at 0.
    explicit Numbered_rows(int count, int long_row = -1) : count_(count), long_row_(long_row) {}
    // A list has rows only under the invisible root; any valid parent has none.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display role has data. Other roles give an invalid QVariant, so rows carry no
        // mark and no tip.
        if (role != Qt::DisplayRole)
            return {};
        // The text is made from the row number each time it is asked for, so a million rows take
        // no storage.
        return Text_of(index.row());
    }
    // As the found list grows during a run: rows come after the view laid
    // the last ones out.
    void Grow_to(int count)
    {
        // beginInsertRows takes the first and last new rows: growing from 10 to 1'000'000
        // announces rows 10 to 999'999. count must therefore be above count_.
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    }
    QString Text_of(int row) const
    {
        // The long row is 300 "n"s, far wider than the 240-pixel view.
        const QString name = row == long_row_ ? QString(300, QChar('n')) : QString("fichier_%1").arg(row);
        return "/dossier/" + name;
    }

private:
    int count_;
    int long_row_;
};

// Remembers which rows were drawn.
class Recording_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // paint is const, so painted is mutable. Being a set, it holds each row drawn once,
        // however often the row is painted.
        painted.insert(index.row());
        QStyledItemDelegate::paint(painter, option, index);
    }
    mutable std::set<int> painted;
};

struct Shown_list {
    explicit Shown_list(int rows, int long_row = -1) : model(rows, long_row)
    {
        // At 240 by 160 pixels only a few rows fit, so most rows lie out of view.
        view.resize(240, 160);
        view.setModel(&model);
        view.show();
        // On failure QVERIFY returns from the constructor, skipping the layout below, and marks
        // the test failed.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Lays the rows out now, so that visualRect and indexAt answer before any paint.
        view.doItemsLayout();
    }
    QModelIndex Row(int row) const { return model.index(row); }
    int Rows_in_view() const
    {
        const QRect first = view.visualRect(Row(0));
        // The number of whole rows in the viewport, from the first row's height. For example, 150
        // pixels with rows 17 high gives 8.
        return view.viewport()->height() / first.height();
    }

    Numbered_rows model;
    Found_list_view view;
};

}  // namespace

class Found_list_view_test : public QObject {
    Q_OBJECT

private slots:
    // Hit-testing and placing agree on every row, also near the end of a
    // million, where a position kept per row would have been needed.
    void row_under_a_point_is_the_row_drawn_there_data()
    {
        // The scroll hint is carried as an int and cast back to ScrollHint in the test.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("hint");
        // The rows cover the first row, a middle row placed at the top, the bottom and the centre,
        // and the last row.
        QTest::newRow("first") << 0 << int(QAbstractItemView::PositionAtTop);
        QTest::newRow("middle, at the top") << 765'432 << int(QAbstractItemView::PositionAtTop);
        QTest::newRow("middle, at the bottom") << 765'432 << int(QAbstractItemView::PositionAtBottom);
        QTest::newRow("middle, centred") << 500'001 << int(QAbstractItemView::PositionAtCenter);
        QTest::newRow("last") << million - 1 << int(QAbstractItemView::EnsureVisible);
    }
    void row_under_a_point_is_the_row_drawn_there()
    {
        QFETCH(int, row);
        QFETCH(int, hint);
        Shown_list list(million);
        list.view.scrollTo(list.Row(row), QAbstractItemView::ScrollHint(hint));
        const QRect rect = list.view.visualRect(list.Row(row));
        // The row's left half must lie inside the viewport. Its right half may be cut off, since a
        // row can be wider than the view.
        QVERIFY(list.view.viewport()->rect().contains(rect.adjusted(0, 0, -rect.width() / 2, 0)));
        QCOMPARE(list.view.indexAt(rect.center()), list.Row(row));
        // topLeft and bottomLeft are the row's first and last pixel lines, so one pixel beyond
        // either belongs to the neighbour.
        QCOMPARE(list.view.indexAt(rect.topLeft()), list.Row(row));
        QCOMPARE(list.view.indexAt(rect.bottomLeft()), list.Row(row));
        if (row > 0)
            QCOMPARE(list.view.indexAt(rect.topLeft() - QPoint(0, 1)), list.Row(row - 1));
        if (row + 1 < million)
            QCOMPARE(list.view.indexAt(rect.bottomLeft() + QPoint(0, 1)), list.Row(row + 1));
        // A row can sit at the top only if enough rows follow it to fill the view. Nearer the end,
        // the view stops at the last row, so the row sits lower.
        if (hint == QAbstractItemView::PositionAtTop && row < million - list.Rows_in_view())
            QCOMPARE(rect.top(), 0);
    }

    void a_row_that_just_came_can_be_scrolled_to()
    {
        Shown_list list(10);
        // The rows arrive after the view has laid out its 10, yet scrolling must still reach row
        // 900'000.
        list.model.Grow_to(million);
        list.view.scrollTo(list.Row(900'000));
        QVERIFY(list.view.viewport()->rect().intersects(list.view.visualRect(list.Row(900'000))));
    }

    void below_the_last_row_is_no_row()
    {
        Shown_list list(3);
        const QRect last = list.view.visualRect(list.Row(2));
        // One pixel below the last row is bare viewport, not a row.
        QVERIFY(!list.view.indexAt(last.bottomLeft() + QPoint(0, 1)).isValid());
    }

    // Only the rows in view are drawn, wherever the list is scrolled.
    void a_frame_draws_only_the_rows_in_view()
    {
        Shown_list list(million);
        // Parented to the view, which deletes it.
        auto* delegate = new Recording_delegate(&list.view);
        list.view.setItemDelegate(delegate);
        list.view.scrollTo(list.Row(654'321), QAbstractItemView::PositionAtCenter);
        // Cleared after scrolling, so only the grab's frame counts; grab draws the viewport at
        // once.
        delegate->painted.clear();
        list.view.viewport()->grab();
        std::set<int> in_view;
        // Twenty rows on each side are more than 160 pixels can show. So in_view holds every row
        // touching the viewport, including rows only partly shown.
        for (int row = 654'321 - 20; row <= 654'321 + 20; ++row)
            if (list.view.visualRect(list.Row(row)).intersects(list.view.viewport()->rect()))
                in_view.insert(row);
        QVERIFY(in_view.count(654'321));
        // The rows drawn must equal the rows in view exactly: no row off screen is drawn.
        QCOMPARE(delegate->painted, in_view);
    }

    void keys_move_the_current_row_and_keep_it_in_view_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("start_shown_at");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page_rows");
        QTest::addColumn<int>("expected");
        // The row reached is expected plus page_rows times the rows in view. Page down from 10
        // shown at the bottom adds one view's rows; page up from 500 subtracts them.
        QTest::newRow("down") << 10 << int(QAbstractItemView::PositionAtBottom) << int(Qt::Key_Down) << 0 << 11;
        QTest::newRow("up") << 10 << int(QAbstractItemView::PositionAtTop) << int(Qt::Key_Up) << 0 << 9;
        QTest::newRow("up at the first stays")
            << 0 << int(QAbstractItemView::PositionAtTop) << int(Qt::Key_Up) << 0 << 0;
        QTest::newRow("page down") << 10 << int(QAbstractItemView::PositionAtBottom) << int(Qt::Key_PageDown) << 1
                                   << 10;
        QTest::newRow("page up") << 500 << int(QAbstractItemView::PositionAtTop) << int(Qt::Key_PageUp) << -1 << 500;
        QTest::newRow("end") << 10 << int(QAbstractItemView::PositionAtBottom) << int(Qt::Key_End) << 0 << million - 1;
        QTest::newRow("home") << 400'000 << int(QAbstractItemView::PositionAtTop) << int(Qt::Key_Home) << 0 << 0;
        QTest::newRow("down at the last stays")
            << million - 1 << int(QAbstractItemView::PositionAtBottom) << int(Qt::Key_Down) << 0 << million - 1;
    }
    void keys_move_the_current_row_and_keep_it_in_view()
    {
        QFETCH(int, start);
        QFETCH(int, start_shown_at);
        QFETCH(int, key);
        QFETCH(int, page_rows);
        QFETCH(int, expected);
        Shown_list list(million);
        list.view.setFocus();
        // The current row is set before scrolling, so the key moves from start.
        list.view.setCurrentIndex(list.Row(start));
        list.view.scrollTo(list.Row(start), QAbstractItemView::ScrollHint(start_shown_at));
        QTest::keyClick(&list.view, Qt::Key(key));
        // For example, page down with 8 rows in view gives 10 + 8 = 18.
        const int target = expected + page_rows * list.Rows_in_view();
        QCOMPARE(list.view.currentIndex(), list.Row(target));
        const QRect shown = list.view.visualRect(list.Row(target));
        // The new current row must be wholly in view.
        QVERIFY(shown.top() >= 0);
        QVERIFY(shown.bottom() < list.view.viewport()->height());
    }

    void a_click_selects_the_row_under_the_mouse()
    {
        Shown_list list(million);
        list.view.scrollTo(list.Row(300'000), QAbstractItemView::PositionAtTop);
        // Row 300'002 is third from the top once row 300'000 is at the top.
        const QRect third = list.view.visualRect(list.Row(300'002));
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(list.view.currentIndex(), list.Row(300'002));
        QCOMPARE(list.view.selectionModel()->selectedIndexes(), QModelIndexList{list.Row(300'002)});
    }

    void a_click_below_the_rows_selects_nothing()
    {
        Shown_list list(3);
        list.view.setCurrentIndex(list.Row(1));
        // Two pixels above the viewport's bottom lies below the third and last row.
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, {5, list.view.viewport()->height() - 2});
        QVERIFY(list.view.selectionModel()->selectedIndexes().isEmpty());
    }

    // A long path drawn makes the list scroll sideways far enough to show it.
    void a_wide_row_drawn_widens_the_list()
    {
        // Of the 1000 rows, row 700 is the long one.
        Shown_list list(1000, 700);
        // The first frame draws only the top rows, none of them long, so there is no sideways
        // scroll yet. processEvents lets a deferred scroll bar update land.
        list.view.viewport()->grab();
        QCoreApplication::processEvents();
        QCOMPARE(list.view.horizontalScrollBar()->maximum(), 0);
        list.view.scrollTo(list.Row(700));
        list.view.viewport()->grab();
        // Once row 700 is drawn, the horizontal range grows. The update may come later, hence
        // QTRY.
        QTRY_VERIFY(list.view.horizontalScrollBar()->maximum() > 0);
        const int text_width = list.view.fontMetrics().horizontalAdvance(list.model.Text_of(700));
        // The scroll range plus the visible width must cover the long text's advance.
        QVERIFY(list.view.horizontalScrollBar()->maximum() + list.view.viewport()->width() >= text_width);
    }

    // A screen reader reads the view as a list whose children are the rows,
    // each with its text and where it is drawn.
    void assistive_technology_reads_each_row()
    {
        Shown_list list(million);
        list.view.scrollTo(list.Row(876'543), QAbstractItemView::PositionAtTop);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list.view);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::List);
        QAccessibleTableInterface* table = accessible->tableInterface();
        QVERIFY(table);
        // The table interface counts every row, not just the rows drawn.
        QCOMPARE(table->rowCount(), million);
        QAccessibleInterface* cell = table->cellAt(876'543, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), list.model.Text_of(876'543));
        const QRect drawn = list.view.visualRect(list.Row(876'543));
        // Accessible rects are in screen coordinates, so the viewport's point is mapped to global.
        QCOMPARE(cell->rect().topLeft(), list.view.viewport()->mapToGlobal(drawn.topLeft()));
        QVERIFY(!cell->state().invisible);
    }
};

QTEST_MAIN(Found_list_view_test)
#include "found_list_view_test.moc"
