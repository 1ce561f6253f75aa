// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Found_row_delegate.h"
#include "unix/widgets/Form_style.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

namespace {

// The desktop's font, the window's, and one whose line is not a whole
// number of pixels high.
constexpr int window_fonts[] = {0, 11, 19};

QIcon Mark()
{
    QPixmap mark(12, 12);
    mark.fill(Qt::darkGreen);
    return QIcon(mark);
}

// A found list's rows as the window shows them: paths, with a mark or not.
struct Rows {
    // In the window's font, or the desktop's when pixel_height is 0.
    explicit Rows(int pixel_height)
    {
        if (pixel_height > 0)
            view.setFont(Ms_sans_serif_font(pixel_height));
        for (const char* path : {"/dossier/IMG_0001.jpg", "/home/marie/Photos d'été/vacances_IMG_2024 (copie).jpeg"}) {
            model.appendRow(new QStandardItem(QString::fromUtf8(path)));
            auto* marked = new QStandardItem(QString::fromUtf8(path));
            marked->setIcon(Mark());
            model.appendRow(marked);
        }
        // Text of its own colour in each state, so that a row drawn in the
        // wrong one shows.
        QPalette palette = view.palette();
        palette.setColor(QPalette::Inactive, QPalette::Text, Qt::darkRed);
        palette.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::yellow);
        view.setPalette(palette);
        view.setIconSize({12, 12});
        view.setModel(&model);
    }
    QStandardItemModel model;
    QListView view;
};

QStyleOptionViewItem Option_for(const QListView& view, QStyle::State state, const QRect& rect)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.state = state;
    option.rect = rect;
    option.decorationSize = view.iconSize();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    return option;
}

QImage Drawn_by(const QAbstractItemDelegate& delegate, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QImage image(option.rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

}  // namespace

class Found_row_delegate_test : public QObject {
    Q_OBJECT

private slots:
    // Whatever its state, a row looks as the style draws it: panel, mark,
    // text and focus frame in the same places and colours.
    void a_row_looks_as_the_style_draws_it_data()
    {
        QTest::addColumn<int>("state");
        const QStyle::State enabled = QStyle::State_Enabled | QStyle::State_Active;
        QTest::newRow("plain") << int(enabled);
        QTest::newRow("selected") << int(enabled | QStyle::State_Selected);
        QTest::newRow("current, with the focus") << int(enabled | QStyle::State_Selected | QStyle::State_HasFocus);
        QTest::newRow("window not active") << int(QStyle::State_Enabled);
        QTest::newRow("selected, window not active") << int(QStyle::State_Enabled | QStyle::State_Selected);
        QTest::newRow("disabled") << int(QStyle::State_Active);
    }
    void a_row_looks_as_the_style_draws_it()
    {
        QFETCH(int, state);
        for (const int pixel_height : window_fonts) {
            Rows rows(pixel_height);
            const QStyledItemDelegate style_drawn;
            const Found_row_delegate ours;
            for (int row = 0; row < rows.model.rowCount(); ++row) {
                const QModelIndex index = rows.model.index(row, 0);
                QStyleOptionViewItem option = Option_for(rows.view, QStyle::State(state), {});
                const QSize size = style_drawn.sizeHint(option, index);
                option.rect = QRect(QPoint(2, 2), size + QSize(40, 0));
                QCOMPARE(Drawn_by(ours, option, index), Drawn_by(style_drawn, option, index));
            }
        }
    }

    // The list scrolls sideways as far as the style would have a row need,
    // and rows are as high.
    void a_row_measures_as_the_style_measures_it()
    {
        for (const int pixel_height : window_fonts) {
            Rows rows(pixel_height);
            const QStyledItemDelegate style_drawn;
            const Found_row_delegate ours;
            const QStyleOptionViewItem option = Option_for(rows.view, QStyle::State_Enabled, {});
            for (int row = 0; row < rows.model.rowCount(); ++row) {
                const QModelIndex index = rows.model.index(row, 0);
                const QSize expected = style_drawn.sizeHint(option, index);
                const QSize measured = ours.sizeHint(option, index);
                QCOMPARE(measured.height(), expected.height());
                // The style rounds the text's width up, where the font's
                // advance is already whole: a pixel apart at most.
                QVERIFY2(qAbs(measured.width() - expected.width()) <= 1,
                         qPrintable(QString("%1 against %2").arg(measured.width()).arg(expected.width())));
            }
        }
    }
};

QTEST_MAIN(Found_row_delegate_test)
#include "found_row_delegate_test.moc"
