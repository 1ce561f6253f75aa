// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

// Watches, for as long as it lives, for message boxes: records what the last
// one said and when it showed, then presses Return in it as soon as the
// event loop turns, as a user would.
class Box_answerer : public QObject {
public:
    Box_answerer()
    {
        clock_.start();
        qApp->installEventFilter(this);
    }
    ~Box_answerer() override { qApp->removeEventFilter(this); }

    bool shown = false;
    int boxes = 0;
    double shown_at_ms = -1;  // since the answerer was made
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                Answer(box);
        return false;
    }

private:
    void Answer(QMessageBox* box)
    {
        shown = true;
        ++boxes;
        shown_at_ms = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        const QPointer<QMessageBox> open_box = box;
        QTimer::singleShot(0, box, [open_box] {
            if (open_box)
                QTest::keyClick(open_box, Qt::Key_Return);
        });
    }

    QElapsedTimer clock_;
};
