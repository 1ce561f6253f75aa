// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

// The small window that says what the program does, shown modally from the
// main window's help button. A click on its icon closes it.
class TForm_about_help_me : public QDialog {
    Q_OBJECT

public:
    explicit TForm_about_help_me(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label11;
    QLabel* Image1;

    void Image1Click(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Center_on_screen();
    void Center_again_if_frame_changed();

    // Two seconds of checks every 10 ms after each showing: on a busy
    // machine the window manager puts its frame around the window (again,
    // once it is restored) well after half a second.
    static constexpr int frame_checks = 200;

    // The window manager's frame, as it was when the window was last centred.
    QMargins centred_with_frame_;
    QTimer frame_watch_;
    int frame_checks_left_ = 0;
};

// The one about window, created hidden at start-up.
extern TForm_about_help_me* Form_about_help_me;
