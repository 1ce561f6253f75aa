// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/Unit_Form_about_help_me.h"
#include "unix/Unit_quillot.h"
#include "unix/widgets/Form_style.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Opens the about window through the help button and acts on it once it is
// shown modally, while the button's handler is still waiting for it.
class About_window_test : public QObject {
    Q_OBJECT

private:
    // Presses the help button; act runs once the about window is up, and the
    // call returns when the window has closed again.
    void Open_and(const std::function<void()>& act)
    {
        // Set inside the timer's callback and read only after mouseClick returns, which happens
        // once the modal window has closed and the button's handler has finished.
        bool was_modal = false;
        // A zero timer fires at the next turn of an event loop. Here that is the modal loop the
        // button's handler enters, so the callback runs while the about window is up.
        QTimer::singleShot(0, [&] {
            // Should act fail half-way, the window still closes and the test goes on.
            QTimer::singleShot(2000, Form_about_help_me, &QWidget::close);
            QTRY_VERIFY(Form_about_help_me->isVisible());
            // Being visible is not enough: the window must also be the active modal widget while
            // it is shown.
            was_modal = QApplication::activeModalWidget() == Form_about_help_me;
            act();
        });
        // Returns only when the handler returns, that is, once act or the 2000 ms timer has closed
        // the window.
        QTest::mouseClick(form_->SpeedButton2, Qt::LeftButton);
        QVERIFY(was_modal);
        QVERIFY(!Form_about_help_me->isVisible());
    }

    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TForm_about_help_me> about_;

private slots:
    // Each test gets a fresh main window and about window. The globals Form1 and
    // Form_about_help_me are pointed at them because Open_and reaches the about window only
    // through its global.
    void init()
    {
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        about_ = std::make_unique<TForm_about_help_me>(form_.get());
        Form_about_help_me = about_.get();
        form_->show();
    }

    // The globals are cleared first, so nothing reaches a freed window. The about window is a
    // child of the main one, so it is deleted first: destroying form_ first would delete it
    // through Qt's parent ownership and leave about_ to delete it a second time.
    void cleanup()
    {
        Form_about_help_me = nullptr;
        about_.reset();
        Form1 = nullptr;
        form_.reset();
    }

    void is_created_hidden_with_its_fixed_content()
    {
        QVERIFY(!about_->isVisible());
        QCOMPARE(about_->windowTitle(), QString("What About File Quillot."));
        QCOMPARE(about_->size(), QSize(550, 121));
        // Equal minimum and maximum sizes fix the window's size: the user cannot resize it.
        QCOMPARE(about_->minimumSize(), about_->maximumSize());
        QVERIFY(about_->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!about_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!about_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(about_->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(about_->parentWidget(), form_.get());
        QCOMPARE(about_->Label1->text(),
                 QString("Quillot est un programme qui renomme les fichiers en groupe d'un répertoire."));
        QCOMPARE(about_->Label2->text(), QString("Sur une idée de Talmio : remplacer dans un répertoire donné,"));
        QCOMPARE(about_->Label3->text(),
                 QString("Les noms de fichier correspondant à une recherche par une autre chaine de caractère."));
        QCOMPARE(about_->Label1->pos(), QPoint(16, 8));
        QCOMPARE(about_->Label3->pos(), QPoint(16, 48));
        QCOMPARE(about_->Label1->font().pixelSize(), 13);
        QCOMPARE(about_->Label11->pos(), QPoint(92, 96));
        QCOMPARE(about_->Label11->palette().color(QPalette::WindowText), navy_colour);
        QCOMPARE(about_->Image1->geometry(), QRect(16, 72, 45, 41));
        QCOMPARE(about_->Image1->pixmap().size(), QSize(32, 32));
    }

    void click_on_icon_closes_it_and_nothing_else_does()
    {
        Open_and([this] {
            // The distance between the frame's centre and the centre of the screen's available
            // area. A Manhattan length of at most 2 allows for halving odd sizes.
            const QPoint offset =
                about_->frameGeometry().center() - QApplication::primaryScreen()->availableGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 2, "centred on the screen");
            // A click on a label and one on a bare spot at (300, 100) must leave the window open.
            // qWait(20) gives any close they posted the time to be dispatched.
            QTest::mouseClick(about_->Label2, Qt::LeftButton);
            QTest::mouseClick(about_.get(), Qt::LeftButton, {}, {300, 100});
            QTest::qWait(20);
            QVERIFY(about_->isVisible());
            QTest::mouseClick(about_->Image1, Qt::LeftButton);
            QVERIFY2(about_->isVisible(), "closes only once the posted request is dispatched");
            // Within 500 ms the modal loop handles the posted close, and the window hides.
            QTRY_VERIFY_WITH_TIMEOUT(!about_->isVisible(), 500);
        });
    }

    void escape_does_not_close_it()
    {
        Open_and([this] {
            // Escape would close a plain dialog. Here the window must stay, so it is closed by
            // hand for Open_and to return.
            QTest::keyClick(about_.get(), Qt::Key_Escape);
            QTest::qWait(20);
            QVERIFY(about_->isVisible());
            about_->close();
        });
    }

    void opens_any_number_of_times()
    {
        // Three rounds: closing only hides the window, so it must show again each time, and the
        // main window stays up throughout.
        for (int time = 0; time < 3; ++time)
            Open_and([this] { about_->close(); });
        QVERIFY(form_->isVisible());
    }
};

QTEST_MAIN(About_window_test)
#include "about_window_test.moc"
