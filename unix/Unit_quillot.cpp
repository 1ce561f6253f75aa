// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/Unit_quillot.h"

#include "rename_core/posix/posix_file_system.h"
#include "rename_core/session/window_layout.h"
#include "rename_core/session/window_place.h"
#include "rename_core/system/start_folder.h"
#include "rename_core/texts/ui_texts.h"
#include "unix/Unit_Form_about_help_me.h"
#include "unix/Unit_Form_history.h"
#include "unix/widgets/Directory_outline.h"
#include "unix/widgets/Error_report.h"
#include "unix/widgets/Form_style.h"
#include "unix/widgets/Found_list_model.h"
#include "unix/widgets/Found_list_view.h"
#include "unix/widgets/Modal_box.h"
#include "unix/widgets/Preview_list_model.h"
#include "unix/widgets/Text_bytes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include <limits>
#include <optional>

TForm1* Form1 = nullptr;

namespace {

namespace layout = quillot::main_layout;

QLineEdit* Make_edit(QWidget* parent, const QRect& bounds)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(bounds);
    // No limit of its own: a path or a text of any length goes in whole.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

// The folder that a drop from a file manager names, read as the same path
// given at start: the folder itself, or the folder of a file. Nothing for a
// link to elsewhere than this machine's files.
std::optional<std::string> Dropped_folder(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return std::nullopt;
    return quillot::Start_folder_of(QFile::encodeName(urls.first().toLocalFile()).toStdString());
}

bool Is_user_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

}  // namespace

TForm1::TForm1(std::unique_ptr<quillot::File_system> file_system, QWidget* parent)
    : QWidget(parent),
      session_(*this, file_system ? std::move(file_system) : std::make_unique<quillot::Posix_file_system>(),
               std::make_unique<quillot::Posix_file_system>()),
      found_list_(new Found_list_model(session_.Rows(), this))
{
    setWindowTitle(Text_of(quillot::ui_text::main_window_caption));
    setFont(Ms_sans_serif_font(layout::font_height));
    // The window's face and text are the user's theme's, as the classic
    // system colours were.
    setAutoFillBackground(true);
    setAcceptDrops(true);
    move(layout::window_position.left, layout::window_position.top);
    resize(layout::client_size.width, layout::client_size.height);
    Fit_in_work_area();

    Create_controls();
    Create_rule_options();
    Create_preview();
    Create_actions();
    // What an earlier start of the program left to take back: the names of
    // the history's records alone are read now, not the records.
    session_.Start();
    Follow_history();
    Name_for_assistive_technology();
    Connect_handlers();
    Set_tab_order();
    Edit_find_path->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::Create_controls()
{
    const QFont caption_font = Ms_sans_serif_font(layout::caption_font_height);
    Label_file_search =
        Make_label(this, Text_of(quillot::ui_text::search_label), Rect_of(layout::label_file_search), caption_font);
    Label_directory =
        Make_label(this, Text_of(quillot::ui_text::directory_label), Rect_of(layout::label_directory), caption_font);
    Label1 = Make_label(this, Text_of(quillot::ui_text::replace_label), Rect_of(layout::label1), caption_font);

    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setGeometry(Rect_of(layout::speed_button2));
    SpeedButton2->setIcon(QIcon(":/pictures/help_glyph.xpm"));
    SpeedButton2->setIconSize({layout::help_glyph_width, layout::help_glyph_height});
    SpeedButton2->setAutoRaise(true);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);

    Label11 = Make_label(this, Text_of(quillot::ui_text::credit_line), Rect_of(layout::label11),
                         Ms_sans_serif_font(layout::font_height));
    Set_readable_text_colour(Label11, navy_colour);

    Edit_file_search = Make_edit(this, Rect_of(layout::edit_file_search));

    ListBox_file_found = new Found_list_view(this);
    ListBox_file_found->setGeometry(Rect_of(layout::list_box_file_found));
    ListBox_file_found->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox_file_found->setIconSize({12, 12});
    ListBox_file_found->setModel(found_list_);
    connect(found_list_, &Found_list_model::Marks_changed, ListBox_file_found, &Found_list_view::Show_marks_changed);

    Edit_find_path = Make_edit(this, Rect_of(layout::edit_find_path));
    // A folder dropped on the field is the window's to take, as a path.
    Edit_find_path->setAcceptDrops(false);

    DirectoryOutline1 = new TDirectoryOutline(this);
    DirectoryOutline1->setGeometry(Rect_of(layout::directory_outline1));

    Button_run = new QPushButton(Text_of(quillot::ui_text::run_button), this);
    Button_run->setGeometry(Rect_of(layout::button_run));

    Edit_file_replace = Make_edit(this, Rect_of(layout::edit_file_replace));
}

// In a row under the found list, left to right as Tab takes them, each as
// wide as its label needs.
void TForm1::Create_rule_options()
{
    int left = layout::check_box_every_occurrence.left;
    const auto make = [this, &left](std::string_view text) {
        auto* box = new QCheckBox(Text_of(text), this);
        const quillot::Control_place& row = layout::check_box_every_occurrence;
        box->setGeometry(left, row.top, box->sizeHint().width(), row.height);
        left += box->width() + layout::option_gap;
        return box;
    };
    CheckBox_every_occurrence = make(quillot::ui_text::every_occurrence_option);
    CheckBox_ignore_case = make(quillot::ui_text::ignore_case_option);
    CheckBox_regular_expression = make(quillot::ui_text::regular_expression_option);
    CheckBox_fields = make(quillot::ui_text::fields_option);
    left = layout::label_case.left;
    // Each list after its label, along a row of the layout's.
    const auto make_list = [this, &left](std::string_view caption, const auto& choices, QLabel*& label,
                                         const quillot::Control_place& label_place,
                                         const quillot::Control_place& list_place) {
        label = Make_label(this, Text_of(caption), {left, label_place.top, 0, label_place.height},
                           Ms_sans_serif_font(layout::font_height));
        label->resize(label->sizeHint().width(), label_place.height);
        left += label->width() + layout::label_gap;
        auto* list = new QComboBox(this);
        for (const std::string_view choice : choices)
            list->addItem(Text_of(choice));
        list->setGeometry(left, list_place.top, list->sizeHint().width(), list_place.height);
        left += list->width() + layout::list_gap;
        label->setBuddy(list);
        list->setAccessibleName(Text_of(quillot::ui_text::Name_of_field_labelled(caption)));
        return list;
    };
    namespace text = quillot::ui_text;
    ComboBox_case =
        make_list(text::case_label, text::case_choices, Label_case, layout::label_case, layout::combo_box_case);
    ComboBox_part =
        make_list(text::part_label, text::part_choices, Label_part, layout::label_case, layout::combo_box_case);
    left = layout::label_counter_order.left;
    ComboBox_counter_order = make_list(text::counter_order_label, text::counter_order_choices, Label_counter_order,
                                       layout::label_counter_order, layout::combo_box_counter_order);
}

// The preview starts with the window, on its empty fields, and shows in the
// found list until a run or an undo fills the list. The folder is watched
// on disk as the session asks.
void TForm1::Create_preview()
{
    Label_preview = Make_label(this, {}, Rect_of(layout::label_preview), Ms_sans_serif_font(layout::font_height));
    preview_list_ = new Preview_list_model(this);
    ListBox_file_found->setModel(preview_list_);
    changes_gathered_.setSingleShot(true);
    connect(&folder_watch_, &QFileSystemWatcher::directoryChanged, this, [this] { session_.Folder_changed(); });
    connect(&changes_gathered_, &QTimer::timeout, this, [this] { session_.Changes_gathered(); });
}

void TForm1::Show_preview(std::shared_ptr<const quillot::Preview_shown> shown, bool in_list)
{
    Label_preview->setText(Text_of(shown->line));
    // A long reason is read whole in the tip, where the line is cut.
    Label_preview->setToolTip(Text_of(shown->line));
    const bool shown_in_list = ListBox_file_found->model() == preview_list_;
    // Where the user is in a whole preview; first rows that come alone
    // leave the place to the whole preview that follows them.
    if (shown_in_list && preview_list_->Shown() && preview_list_->Shown()->whole)
        place_wanted_ = Place_in_shown_preview();
    preview_list_->Show(std::move(shown));
    if (in_list && !shown_in_list)
        ListBox_file_found->setModel(preview_list_);
    if (shown_in_list)
        Put_back(place_wanted_);
}

// The selected row and the first row in view of the preview shown, by name.
quillot::Place_in_preview TForm1::Place_in_shown_preview() const
{
    if (ListBox_file_found->model() != preview_list_)
        return {};
    const auto row_of = [](const QModelIndex& index) {
        return index.isValid() ? std::optional<std::size_t>(static_cast<std::size_t>(index.row())) : std::nullopt;
    };
    const quillot::Preview_shown* shown = preview_list_->Shown();
    const QItemSelectionModel* selection = ListBox_file_found->selectionModel();
    const bool selected = selection && selection->isSelected(ListBox_file_found->currentIndex());
    return {selected ? quillot::Name_of_row(shown, row_of(ListBox_file_found->currentIndex())).value_or("") : "",
            quillot::Name_of_row(shown, row_of(ListBox_file_found->indexAt(QPoint(0, 0)))).value_or("")};
}

void TForm1::Put_back(const quillot::Place_in_preview& place)
{
    const quillot::Preview_shown* shown = preview_list_->Shown();
    if (const std::optional<std::size_t> row = quillot::Row_of_name(shown, place.selected))
        ListBox_file_found->selectionModel()->setCurrentIndex(preview_list_->index(static_cast<int>(*row)),
                                                              QItemSelectionModel::ClearAndSelect);
    if (const std::optional<std::size_t> row = quillot::Row_of_name(shown, place.first_in_view))
        ListBox_file_found->scrollTo(preview_list_->index(static_cast<int>(*row)), QAbstractItemView::PositionAtTop);
}

// The preview's rows are let go for as long as the run's show: a million of
// them would weigh beside the run's own.
void TForm1::Show_run_rows()
{
    preview_list_->Show(nullptr);
    if (ListBox_file_found->model() != found_list_)
        ListBox_file_found->setModel(found_list_);
}

void TForm1::Create_actions()
{
    Action_help = new QAction(Text_of(quillot::ui_text::help_command), this);
    Action_help->setShortcut(QKeySequence::HelpContents);
    Action_help->setShortcutContext(Qt::WindowShortcut);
    addAction(Action_help);

    Action_undo_run = new QAction(Text_of(quillot::ui_text::undo_command), this);
    Action_undo_run->setShortcut(QKeySequence::Undo);
    // An edit field takes Ctrl+Z for itself first, to undo typing.
    Action_undo_run->setShortcutContext(Qt::WindowShortcut);
    addAction(Action_undo_run);

    Action_history = new QAction(Text_of(quillot::ui_text::history_command), this);
    // The history has a key of its own, and the list's menu opens by
    // Shift+F10 as by the Menu key.
    Action_history->setShortcut(QKeySequence(Text_of(quillot::ui_text::history_shortcut).replace("Maj", "Shift")));
    Action_history->setShortcutContext(Qt::WindowShortcut);
    addAction(Action_history);
    ListBox_file_found->setContextMenuPolicy(Qt::ActionsContextMenu);
    ListBox_file_found->addAction(Action_undo_run);
    ListBox_file_found->addAction(Action_history);
    auto* menu_key =
        new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), ListBox_file_found, nullptr, nullptr, Qt::WidgetShortcut);
    connect(menu_key, &QShortcut::activated, this, [this] {
        const QRect row = ListBox_file_found->visualRect(ListBox_file_found->currentIndex());
        QMenu::exec(ListBox_file_found->actions(),
                    ListBox_file_found->viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint()), nullptr,
                    ListBox_file_found);
    });
}

// Names that a screen reader says; the labels are tied to their fields
// without an accelerator, which the captions do not have.
void TForm1::Name_for_assistive_technology()
{
    const std::pair<QLabel*, QLineEdit*> captions[] = {
        {Label_directory, Edit_find_path}, {Label_file_search, Edit_file_search}, {Label1, Edit_file_replace}};
    for (const auto& [label, edit] : captions) {
        label->setBuddy(edit);
        edit->setAccessibleName(label->text().chopped(1));
    }
    SpeedButton2->setAccessibleName(Action_help->text());
    SpeedButton2->setToolTip(Action_help->text());
    ListBox_file_found->setAccessibleName(Text_of(quillot::ui_text::found_list_name));
    DirectoryOutline1->setAccessibleName(Text_of(quillot::ui_text::folder_tree_name));
    Button_run->installEventFilter(this);
}

void TForm1::Connect_handlers()
{
    connect(DirectoryOutline1, &TDirectoryOutline::Change, this,
            [this] { Report_errors([this] { DirectoryOutline1Change(DirectoryOutline1); }); });
    connect(Button_run, &QPushButton::clicked, this,
            [this] { Report_errors([this] { Button_runClick(Button_run); }); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { Report_errors([this] { SpeedButton2Click(SpeedButton2); }); });
    connect(Action_help, &QAction::triggered, this,
            [this] { Report_errors([this] { SpeedButton2Click(SpeedButton2); }); });
    connect(Action_undo_run, &QAction::triggered, this,
            [this] { Report_errors([this] { Action_undo_runTriggered(Action_undo_run); }); });
    connect(Action_history, &QAction::triggered, this,
            [this] { Report_errors([this] { Action_historyTriggered(Action_history); }); });
    const auto fields_changed = [this] { session_.Fields_changed(); };
    for (QLineEdit* field : {Edit_find_path, Edit_file_search, Edit_file_replace})
        connect(field, &QLineEdit::textChanged, this, fields_changed);
    for (QCheckBox* option :
         {CheckBox_every_occurrence, CheckBox_ignore_case, CheckBox_regular_expression, CheckBox_fields})
        connect(option, &QCheckBox::toggled, this, fields_changed);
    for (QComboBox* list : {ComboBox_case, ComboBox_part, ComboBox_counter_order})
        connect(list, &QComboBox::currentIndexChanged, this, fields_changed);
}

void TForm1::Set_tab_order()
{
    setTabOrder(Edit_find_path, Edit_file_search);
    setTabOrder(Edit_file_search, Edit_file_replace);
    setTabOrder(Edit_file_replace, ListBox_file_found);
    setTabOrder(ListBox_file_found, DirectoryOutline1);
    setTabOrder(DirectoryOutline1, Button_run);
    setTabOrder(Button_run, CheckBox_every_occurrence);
    setTabOrder(CheckBox_every_occurrence, CheckBox_ignore_case);
    setTabOrder(CheckBox_ignore_case, CheckBox_regular_expression);
    setTabOrder(CheckBox_regular_expression, CheckBox_fields);
    setTabOrder(CheckBox_fields, ComboBox_case);
    setTabOrder(ComboBox_case, ComboBox_part);
    setTabOrder(ComboBox_part, ComboBox_counter_order);
}

// The classic place, unless the window would not fit the screen there (a
// 1024x768 one): then moved just enough. The window manager's frame is not
// known before the window is shown; the style's title bar stands for it.
void TForm1::Fit_in_work_area()
{
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int title_bar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const quillot::Screen_rect fitted = quillot::Fitted_in({x(), y(), width(), height() + title_bar},
                                                           {area.x(), area.y(), area.width(), area.height()});
    move(fitted.left, fitted.top);
}

// What Ctrl+Z can take back, as the history says: another window's run or
// the terminal's counts as this window's own.
void TForm1::Undo_available(bool available)
{
    Action_undo_run->setEnabled(available);
}

// The state folder's records come and go with every window's runs.
void TForm1::Follow_history()
{
    auto* watch = new QFileSystemWatcher(this);
    const std::string folder = session_.History().Shown_path();
    if (!folder.empty())
        watch->addPath(Text_of(folder));
    connect(watch, &QFileSystemWatcher::directoryChanged, this, [this] { session_.History_changed(); });
}

void TForm1::DirectoryOutline1Change(QObject*)
{
    Edit_find_path->setText(DirectoryOutline1->Directory());
}

void TForm1::Button_runClick(QObject*)
{
    session_.Run();
}

void TForm1::SpeedButton2Click(QObject*)
{
    if (Form_about_help_me)
        Form_about_help_me->exec();
}

void TForm1::Action_undo_runTriggered(QObject*)
{
    session_.Undo_newest();
}

void TForm1::Undo_history_run(const std::string& id)
{
    session_.Undo_recorded(id);
}

void TForm1::Action_historyTriggered(QObject*)
{
    quillot::Run_history shown = session_.History_to_show();
    TForm_history history(
        shown, [this](const std::string& id) { Report_errors([this, &id] { Undo_history_run(id); }); }, this);
    history.exec();
}

void TForm1::Start_on_folder(const std::string& path)
{
    Show_folder(path);
    Edit_file_search->setFocus();
}

void TForm1::Show_folder(const std::string& path)
{
    given_directory_text_ = Text_of(path);
    given_directory_ = path;
    Edit_find_path->setText(given_directory_text_);
}

// The run's record says where it stopped before the window goes.
void TForm1::End_program()
{
    ending_ = true;
    session_.End();
    QApplication::closeAllWindows();
}

// The preview's line takes the window's width: a long reason reads as far
// as the window goes.
void TForm1::resizeEvent(QResizeEvent* event)
{
    if (Label_preview)
        Label_preview->resize(std::max(width() - 2 * Label_preview->x(), layout::label_preview.width),
                              Label_preview->height());
    QWidget::resizeEvent(event);
}

void TForm1::changeEvent(QEvent* event)
{
    // Back in the window, the folder may have changed while nothing watched
    // it (a network folder, a stick), and the history too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        session_.Window_back();
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    const bool during_run = !session_.Control().Idle();
    if (!session_.Control().Close_requested(ending_)) {
        event->ignore();
        return;
    }
    // Closed while listing: the run ends with the window, and says nothing.
    ending_ = ending_ || during_run;
    event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (Dropped_folder(*event->mimeData()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const std::optional<std::string> folder = Dropped_folder(*event->mimeData());
    if (!folder)
        return;
    event->acceptProposedAction();
    Show_folder(*folder);
    DirectoryOutline1->Select_directory(given_directory_text_);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter press the focused "Lancer", as Space does.
    if (watched == Button_run && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button_run->animateClick();
            return true;
        }
    }
    // Installed on the application for as long as a run lasts.
    if (!Is_user_input(event->type()))
        return QWidget::eventFilter(watched, event);
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    switch (session_.Control().Input_during_run(escape)) {
    case quillot::Run_control::Input::goes_on: return QWidget::eventFilter(watched, event);
    case quillot::Run_control::Input::stops_run:
    case quillot::Run_control::Input::held: return true;
    }
    return false;
}

std::string TForm1::Directory_text()
{
    const QString text = Edit_find_path->text();
    if (!given_directory_.empty() && text == given_directory_text_)
        return given_directory_;
    return Bytes_of(text);
}

std::string TForm1::Search_text()
{
    return Bytes_of(Edit_file_search->text());
}

std::string TForm1::Replacement_text()
{
    return Bytes_of(Edit_file_replace->text());
}

quillot::Rule_options TForm1::Rule_options_chosen()
{
    return {CheckBox_every_occurrence->isChecked(),
            CheckBox_ignore_case->isChecked(),
            CheckBox_regular_expression->isChecked(),
            CheckBox_fields->isChecked(),
            quillot::Name_case_at(static_cast<std::size_t>(ComboBox_case->currentIndex())),
            quillot::Name_part_at(static_cast<std::size_t>(ComboBox_part->currentIndex())),
            quillot::Counter_order_at(static_cast<std::size_t>(ComboBox_counter_order->currentIndex()))};
}

void TForm1::Rows_shown(std::size_t count)
{
    found_list_->Show_rows(count);
}

void TForm1::Marks_changed(std::size_t first, std::size_t end)
{
    found_list_->Repaint_rows(first, end);
}

void TForm1::Point_at_row(std::size_t row, bool select)
{
    const QModelIndex index = found_list_->index(static_cast<int>(row));
    if (select)
        ListBox_file_found->setCurrentIndex(index);
    ListBox_file_found->scrollTo(index);
}

// While a run or an undo lasts, "Lancer" and the undo are disabled, the
// window shows it is busy and watches the keyboard for Escape; on every way
// out, errors included, all comes back, and so does the focus, and the tree
// follows the disk again if the run had it stop.
void TForm1::Busy(bool busy)
{
    if (busy) {
        focus_before_run_ = QApplication::focusWidget();
        Button_run->setEnabled(false);
        Action_undo_run->setEnabled(false);
        setCursor(Qt::BusyCursor);
        qApp->installEventFilter(this);
        return;
    }
    qApp->removeEventFilter(this);
    DirectoryOutline1->Follow_disk_changes(true);
    unsetCursor();
    Button_run->setEnabled(true);
    if (focus_before_run_)
        focus_before_run_->setFocus();
}

// The run's renames would have the tree read their folder again and again,
// whole, if it follows that folder on disk; it stops before the first one.
// Only then: letting go of the disk waits for the kernel some 20 ms, which a
// run in a folder the tree never read need not pay.
void TForm1::Renaming_in(const std::string& folder_path)
{
    if (DirectoryOutline1->Follows_changes_in(Text_of(folder_path)))
        DirectoryOutline1->Follow_disk_changes(false);
}

void TForm1::Show_box(std::string_view text, std::string_view caption)
{
    if (!ending_)
        Show_modal_box(QMessageBox::NoIcon, caption, text);
}

void TForm1::Watch_folder(const std::string& directory)
{
    if (!folder_watch_.directories().isEmpty())
        folder_watch_.removePaths(folder_watch_.directories());
    changes_gathered_.stop();
    const QString path = Text_of(directory);
    if (!directory.empty() && QDir(path).exists())
        folder_watch_.addPath(path);
}

void TForm1::Call_after(std::chrono::milliseconds delay)
{
    changes_gathered_.start(delay);
}

void TForm1::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(
        this, [task = std::move(task)] { Report_errors(task); }, Qt::QueuedConnection);
}
