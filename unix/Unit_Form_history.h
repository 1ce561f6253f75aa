// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>
#include <string>

namespace quillot {
class Run_history;
}
class QFileSystemWatcher;
class QPushButton;
class QTreeWidget;

// The runs of the history, newest first: when, where, what was replaced by
// what, how many files, whether it was taken back. Any of them can be taken
// back from here, and the whole history forgotten.
class TForm_history : public QDialog {
    Q_OBJECT

public:
    // undo_run takes back the run of the history it is given, as Ctrl+Z does.
    TForm_history(quillot::Run_history& history, std::function<void(const std::string& id)> undo_run,
                  QWidget* parent = nullptr);

    QTreeWidget* TreeView_runs;
    QPushButton* Button_undo_run;
    QPushButton* Button_clear_history;
    QPushButton* Button_close;

    void Button_undo_runClick(QObject* sender);
    void Button_clear_historyClick(QObject* sender);
    // Reads the history again.
    void Show_runs();

private:
    void Update_buttons();
    void Watch_records();

    quillot::Run_history& history_;
    std::function<void(const std::string& id)> undo_run_;
    QFileSystemWatcher* watch_ = nullptr;
};
