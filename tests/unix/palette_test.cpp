// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/Unit_Form_about_help_me.h"
#include "unix/Unit_quillot.h"
#include "unix/widgets/Form_style.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// Under the user's theme, dark or high-contrast, every label reads on its
// window's face; under a light one the credit lines keep their navy.
class Palette_test : public QObject {
    Q_OBJECT

private:
    // Sets the face on Window and Button, the text on all three text roles and base on Base, for
    // the Active and Inactive groups; the Disabled group keeps the default palette's colours.
    static QPalette Themed(const QColor& face, const QColor& text, const QColor& base)
    {
        QPalette palette;
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Window, face);
            palette.setColor(group, QPalette::WindowText, text);
            palette.setColor(group, QPalette::Base, base);
            palette.setColor(group, QPalette::Text, text);
            palette.setColor(group, QPalette::Button, face);
            palette.setColor(group, QPalette::ButtonText, text);
        }
        return palette;
    }

private slots:
    // navy_kept tells whether Label11 of each window must still show navy_colour: only under the
    // light theme.
    void every_label_reads_on_its_face_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("navy_kept");
        QTest::newRow("light") << Themed(QColor(0xEF, 0xEF, 0xEF), Qt::black, Qt::white) << true;
        QTest::newRow("dark") << Themed(QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEE), QColor(0x20, 0x20, 0x20))
                              << false;
        QTest::newRow("high contrast") << Themed(Qt::black, Qt::yellow, Qt::black) << false;
    }

    void every_label_reads_on_its_face()
    {
        QFETCH(QPalette, palette);
        QFETCH(bool, navy_kept);
        // The application's palette is swapped before the windows are built so they take it up,
        // and restored only after the inner scope has destroyed them.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        {
            TForm1 form;
            TForm_about_help_me about(&form);
            for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&about)}) {
                QCOMPARE(window->palette().color(QPalette::Window), palette.color(QPalette::Window));
                for (QLabel* label : window->findChildren<QLabel*>()) {
                    // Labels with no text have nothing to read.
                    if (label->text().isEmpty())
                        continue;
                    // Each label's text colour is measured against its window's face, not against
                    // the label's own background.
                    const double contrast =
                        quillot::Contrast_ratio(Rgb_of(label->palette().color(QPalette::WindowText)),
                                                Rgb_of(window->palette().color(QPalette::Window)));
                    QVERIFY2(contrast >= quillot::readable_contrast,
                             qPrintable(label->text() + ": " + QString::number(contrast)));
                }
            }
            // Equality with navy_colour must match navy_kept, so a dark or high-contrast theme
            // that leaves the navy fails as surely as a light one that drops it.
            QCOMPARE(form.Label11->palette().color(QPalette::WindowText) == navy_colour, navy_kept);
            QCOMPARE(about.Label11->palette().color(QPalette::WindowText) == navy_colour, navy_kept);
        }
        QApplication::setPalette(before);
    }

    void contrast_ratio_is_wcag()
    {
        // WCAG ratios: black on white is 21:1, checked as 210 after scaling by ten and rounding;
        // identical colours give 1; navy on a light grey face stays above 12.
        QCOMPARE(qRound(quillot::Contrast_ratio({0, 0, 0}, {255, 255, 255}) * 10), 210);
        QCOMPARE(quillot::Contrast_ratio({128, 128, 128}, {128, 128, 128}), 1.0);
        QVERIFY(quillot::Contrast_ratio(Rgb_of(navy_colour), {0xF0, 0xF0, 0xF0}) > 12);
    }
};

QTEST_MAIN(Palette_test)
#include "palette_test.moc"
