// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/Unit_Form_history.h"

#include "rename_core/session/window_layout.h"

#include "rename_core/history/history_texts.h"
#include "rename_core/history/run_history.h"
#include "rename_core/texts/ui_texts.h"
#include "unix/widgets/Text_bytes.h"

#include <QDialogButtonBox>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column 0 of each row carries its run's id. Show_runs reads it back to keep the selection, and
// Watch_records reads it to build each record's path.
constexpr int id_role = Qt::UserRole;
// Column 0 also carries whether the row's run can still be taken back. Update_buttons and
// Button_undo_runClick both check it, so a run marked as not takable is never handed to undo_run_.
constexpr int can_take_back_role = Qt::UserRole + 1;

}  // namespace

TForm_history::TForm_history(quillot::Run_history& history, std::function<void(const std::string& id)> undo_run,
                             QWidget* parent)
    : QDialog(parent),
      history_(history),
      undo_run_(std::move(undo_run))
{
    setWindowTitle(Text_of(quillot::ui_text::history_window_caption));
    // The dialog opens at the size the layout gives. The list then takes whatever room the buttons
    // leave.
    resize(quillot::history_layout::client_size.width, quillot::history_layout::client_size.height);

    TreeView_runs = new QTreeWidget(this);
    QStringList columns;
    for (const std::string_view column : quillot::ui_text::history_columns)
        columns << Text_of(column);
    TreeView_runs->setHeaderLabels(columns);
    TreeView_runs->setRootIsDecorated(false);
    TreeView_runs->setUniformRowHeights(true);
    TreeView_runs->setAccessibleName(Text_of(quillot::ui_text::history_list_name));
    // Each column sizes itself to its widest text, and resizes again whenever Show_runs refills
    // the rows.
    TreeView_runs->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(this);
    Button_undo_run = buttons->addButton(Text_of(quillot::ui_text::undo_this_run), QDialogButtonBox::ActionRole);
    Button_clear_history = buttons->addButton(Text_of(quillot::ui_text::clear_history), QDialogButtonBox::ResetRole);
    Button_close = buttons->addButton(Text_of(quillot::ui_text::close_window), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TreeView_runs);
    layout->addWidget(buttons);

    // Return on a row takes its run back; clearing the history is never
    // what Return does.
    Button_undo_run->setDefault(true);
    Button_clear_history->setAutoDefault(false);
    Button_close->setAutoDefault(false);
    // Activating a row, by double-click or Return, goes through the same check as the button. A
    // row that cannot be taken back does nothing.
    connect(TreeView_runs, &QTreeWidget::itemActivated, this, [this] { Button_undo_runClick(TreeView_runs); });
    connect(Button_undo_run, &QPushButton::clicked, this, [this] { Button_undo_runClick(Button_undo_run); });
    connect(Button_clear_history, &QPushButton::clicked, this,
            [this] { Button_clear_historyClick(Button_clear_history); });
    connect(Button_close, &QPushButton::clicked, this, &QDialog::reject);
    // The undo button follows the current row, so it is re-enabled or disabled on every move.
    connect(TreeView_runs, &QTreeWidget::currentItemChanged, this, [this] { Update_buttons(); });
    // At this point watch_ is still null, so the Watch_records call inside Show_runs is skipped.
    // The call at the end of the constructor sets the watch up once the rows are listed.
    Show_runs();
    // Runs of other windows and of the terminal start, end and are taken
    // back while this window is open: it shows them as they change.
    // Another window's run writes its record often: the rows are read again
    // once its writing pauses for a fifth of a second.
    watch_ = new QFileSystemWatcher(this);
    auto* pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(200);
    // Every change restarts the single-shot timer. A burst of writes therefore ends in one
    // Show_runs, 200 ms after the last write.
    connect(watch_, &QFileSystemWatcher::directoryChanged, pause, qOverload<>(&QTimer::start));
    connect(watch_, &QFileSystemWatcher::fileChanged, pause, qOverload<>(&QTimer::start));
    connect(pause, &QTimer::timeout, this, [this] { Show_runs(); });
    Watch_records();
}

void TForm_history::Show_runs()
{
    const QTreeWidgetItem* current = TreeView_runs->currentItem();
    // The selection is kept by id, not by row number, because the rows are rebuilt from the
    // history and can shift. It is read before clear() deletes the item it points at.
    const std::string selected = current ? Bytes_of(current->data(0, id_role).toString()) : std::string();
    TreeView_runs->clear();
    const std::vector<quillot::History_row> rows = quillot::History_rows(history_);
    for (const quillot::History_row& row : rows) {
        QStringList texts;
        for (const std::string& text : row.texts)
            texts << Text_of(text);
        auto* item = new QTreeWidgetItem(TreeView_runs, texts);
        item->setData(0, id_role, Text_of(row.id));
        item->setData(0, can_take_back_role, row.can_take_back);
    }
    // Skipped on an empty list, where there is no row to make current.
    if (!rows.empty())
        TreeView_runs->setCurrentItem(
            TreeView_runs->topLevelItem(static_cast<int>(quillot::Row_of_run(rows, selected))));
    Update_buttons();
    // watch_ is null only while the constructor runs.
    if (watch_)
        Watch_records();
}

// The state folder and each record listed, whose end another window writes.
void TForm_history::Watch_records()
{
    const std::string folder = history_.Shown_path();
    // With no state folder there is nothing to watch, and no record paths can be built.
    if (folder.empty())
        return;
    // The record files are dropped and re-added on each call, since the listed runs change. The
    // folder is added only once and kept.
    if (!watch_->files().isEmpty())
        watch_->removePaths(watch_->files());
    if (watch_->directories().isEmpty())
        watch_->addPath(Text_of(folder));
    // Each record's path is the folder plus the row's id; for example, folder "/s" and id "a" give
    // "/s/a".
    for (int row = 0; row < TreeView_runs->topLevelItemCount(); ++row)
        watch_->addPath(
            Text_of(folder + "/" + Bytes_of(TreeView_runs->topLevelItem(row)->data(0, id_role).toString())));
}

void TForm_history::Update_buttons()
{
    const QTreeWidgetItem* current = TreeView_runs->currentItem();
    Button_undo_run->setEnabled(current && current->data(0, can_take_back_role).toBool());
    // Clearing is offered whenever at least one row is listed.
    Button_clear_history->setEnabled(TreeView_runs->topLevelItemCount() > 0);
}

void TForm_history::Button_undo_runClick(QObject*)
{
    const QTreeWidgetItem* current = TreeView_runs->currentItem();
    if (!current || !current->data(0, can_take_back_role).toBool())
        return;
    undo_run_(Bytes_of(current->data(0, id_role).toString()));
    // The selection stays on the run just taken back.
    Show_runs();
}

void TForm_history::Button_clear_historyClick(QObject*)
{
    QMessageBox box(QMessageBox::Question, Text_of(quillot::ui_text::history_window_caption),
                    Text_of(quillot::ui_text::clear_history_question), QMessageBox::Yes | QMessageBox::No, this);
    // No is the default, so a stray Return does not forget the history.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(Text_of(quillot::ui_text::yes));
    box.button(QMessageBox::No)->setText(Text_of(quillot::ui_text::no));
    if (box.exec() != QMessageBox::Yes)
        return;
    // Show_runs then lists what remains and sets both buttons from it.
    history_.Forget_all();
    Show_runs();
}
