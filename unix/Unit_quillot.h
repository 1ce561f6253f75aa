// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/preview/preview_worker.h"
#include "rename_core/session/session_view.h"
#include "rename_core/session/window_session.h"
#include "rename_core/system/file_system.h"

#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

class Found_list_model;
class Found_list_view;
class Preview_list_model;
namespace quillot {
struct Preview_shown;
}
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDirectoryOutline;

// The main window: the three fields, the found list, the folder tree, the
// run button and the help button. What it does beyond its controls is the
// engine's Window_session, which it is the view of.
class TForm1 : public QWidget, private quillot::Session_view {
    Q_OBJECT

public:
    explicit TForm1(std::unique_ptr<quillot::File_system> file_system = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls keep the names the classic form gave them, on both
    // systems; the designer's numbered ones stand for: Label1, "Remplacer:";
    // Label11, the credit line; SpeedButton2, the help button;
    // DirectoryOutline1, the folder tree; ListBox_file_found, the found list
    // (a list view that shows the preview until a run fills it).
    QLabel* Label_file_search;
    QLineEdit* Edit_file_search;
    Found_list_view* ListBox_file_found;
    QLabel* Label_directory;
    QLineEdit* Edit_find_path;
    TDirectoryOutline* DirectoryOutline1;
    QPushButton* Button_run;
    QLabel* Label1;
    QLineEdit* Edit_file_replace;
    QToolButton* SpeedButton2;
    QLabel* Label11;
    // How the search text is read: all off at start, the first occurrence
    // of the text as typed.
    QCheckBox* CheckBox_every_occurrence;
    QCheckBox* CheckBox_ignore_case;
    QCheckBox* CheckBox_regular_expression;
    QCheckBox* CheckBox_fields;
    // The case of the new names and the part of the name the rule works
    // on, under the preview's line: "inchangée" and "le nom entier" at start; the
    // counter's order below them, "nom" at start.
    QLabel* Label_case;
    QComboBox* ComboBox_case;
    QLabel* Label_part;
    QComboBox* ComboBox_part;
    QLabel* Label_counter_order;
    QComboBox* ComboBox_counter_order;
    // What "Lancer" would do, in one line under the options.
    QLabel* Label_preview;
    // "Annuler le renommage": in the found list's context menu, and Ctrl+Z
    // where the focus is not in an edit field.
    QAction* Action_undo_run;
    // "Historique des renommages…", in the found list's context menu.
    QAction* Action_history;
    // F1, as the help button, which stays out of the keyboard's way.
    QAction* Action_help;

    void DirectoryOutline1Change(QObject* sender);
    void Button_runClick(QObject* sender);
    void SpeedButton2Click(QObject* sender);
    void Action_undo_runTriggered(QObject* sender);
    void Action_historyTriggered(QObject* sender);
    // Takes back the run of the history named id, as Ctrl+Z takes back the newest.
    void Undo_history_run(const std::string& id);
    // The window as started on a folder: "Répertoire:" holds path, whose
    // bytes the run reads back exactly while the field is not edited, and
    // the search text is next to be typed.
    void Start_on_folder(const std::string& path);
    // Ends the program as the close box does, except that a run in progress
    // stops before its next file without a word: the session is ending.
    void End_program();

    quillot::Window_session& Session() { return session_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Create_controls();
    void Fit_in_work_area();
    quillot::Place_in_preview Place_in_shown_preview() const;
    void Put_back(const quillot::Place_in_preview& place);
    void Follow_history();
    void Create_rule_options();
    void Create_preview();
    void Create_actions();
    void Name_for_assistive_technology();
    void Connect_handlers();
    void Set_tab_order();
    // A folder dropped on the window: shown as at start, the focus left where it is.
    void Show_folder(const std::string& path);

    std::string Directory_text() override;
    std::string Search_text() override;
    std::string Replacement_text() override;
    quillot::Rule_options Rule_options_chosen() override;
    void Rows_shown(std::size_t count) override;
    void Marks_changed(std::size_t first, std::size_t end) override;
    void Point_at_row(std::size_t row, bool select) override;
    void Show_preview(std::shared_ptr<const quillot::Preview_shown> shown, bool in_list) override;
    void Show_run_rows() override;
    void Busy(bool busy) override;
    void Undo_available(bool available) override;
    void Renaming_in(const std::string& folder_path) override;
    void Show_box(std::string_view text, std::string_view caption) override;
    void Watch_folder(const std::string& directory) override;
    void Call_after(std::chrono::milliseconds delay) override;
    void Post(std::function<void()> task) override;

    // The path the window was started on, as shown and as its bytes: a name
    // that is not UTF-8 cannot be typed, but it can be given.
    QString given_directory_text_;
    std::string given_directory_;
    // The folder the preview follows on disk (inotify), and the wait until
    // its changes are read.
    QFileSystemWatcher folder_watch_;
    QTimer changes_gathered_;
    quillot::Window_session session_;
    Found_list_model* found_list_;
    Preview_list_model* preview_list_ = nullptr;
    // The selected row and the first row in view of the last whole preview.
    quillot::Place_in_preview place_wanted_;
    QPointer<QWidget> focus_before_run_;
    bool ending_ = false;
};

// The one main window, for the program's lifetime.
extern TForm1* Form1;
