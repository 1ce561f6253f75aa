// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/run/rename_run.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"
#include "support/box_answerer.h"
#include "support/hooked_file_system.h"
#include "support/temp_directory.h"
#include "unix/Unit_Form_history.h"
#include "unix/Unit_quillot.h"
#include "unix/widgets/Application_title.h"
#include "unix/widgets/Directory_outline.h"
#include "unix/widgets/Found_list_view.h"
#include "unix/widgets/Qt_translations.h"
#include "unix/widgets/Text_bytes.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

using quillot::testing::Failing_file_system;
using quillot::testing::Hooked_file_system;
using quillot::testing::Temp_directory;

namespace {

// The display text of every row of the found list, in the model's order. After a run, these are
// the old paths, not the new names.
QStringList Rows(const TForm1& form)
{
    QStringList rows;
    const QAbstractItemModel* model = form.ListBox_file_found->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// Shorthand for Text_of: the text the window shows for a path's bytes. It is used wherever a path
// is typed into a field or compared with a row.
QString Path_text(const std::string& bytes)
{
    return Text_of(bytes);
}

// Files that the tests rename, their content their own name.
void Create_files(const Temp_directory& folder, int count)
{
    // The names run f0_2009, f1_2009 and so on, each holding "2009" once, so a "2009" to "2010"
    // run renames every one of them.
    for (int index = 0; index < count; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
}

// Counts the names holding part anywhere: with part "2010", "f3_2010" counts and "f3_2009" does
// not.
int Count_names_with(const Temp_directory& folder, const std::string& part)
{
    const std::vector<std::string> names = folder.Names();
    return static_cast<int>(std::count_if(
        names.begin(), names.end(), [&](const std::string& name) { return name.find(part) != std::string::npos; }));
}

// A slow disk: every entry and every rename takes a while, so that the
// window's event loop turns during both passes.
std::unique_ptr<Hooked_file_system> Slow_file_system()
{
    // Each hook sleeps 2 ms on the run's thread, so 40 files keep a pass busy for at least 80 ms
    // while the window's thread goes on.
    auto file_system = std::make_unique<Hooked_file_system>();
    file_system->on_entry = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    file_system->before_rename = [](int, std::string_view, std::string_view) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    return file_system;
}

// Whether this process has the kernel tell it of changes in the folder at
// path (inotify, which the folder tree's model uses to follow the disk).
bool Changes_followed_in(const std::string& path)
{
    // The kernel's inotify information names inodes, so the path is turned into its inode first. A
    // path that cannot be stat'd counts as not followed.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    char inode[32];
    // The fdinfo lines of an inotify descriptor give each watched inode in hex after "ino:". The
    // spaces on both sides keep "ino:1a" from matching inside "ino:1ab".
    std::snprintf(inode, sizeof inode, " ino:%llx ", static_cast<unsigned long long>(status.st_ino));
    // Each open descriptor of this process is a symbolic link. Those of an inotify instance read
    // "anon_inode:inotify"; all others are skipped.
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
        // The error_code form makes a descriptor that closed meanwhile give an empty path, and so
        // be skipped, instead of throwing.
        std::error_code error;
        if (std::filesystem::read_symlink(descriptor.path(), error).string() != "anon_inode:inotify")
            continue;
        std::ifstream information("/proc/self/fdinfo/" + descriptor.path().filename().string());
        // There is one line per watch, each starting with "inotify". A single match of the inode
        // in any instance is enough.
        for (std::string line; std::getline(information, line);)
            if (line.starts_with("inotify") && line.find(inode) != std::string::npos)
                return true;
    }
    return false;
}

}  // namespace

class Main_window_test : public QObject {
    Q_OBJECT

private:
    // Shows the window, waits until it is active, and types the three texts.
    bool Show_filled(TForm1& form, const QString& directory, const QString& search, const QString& replacement)
    {
        // Returns false rather than failing, so callers wrap the call in QVERIFY. The fields are
        // filled only once the window is active, and each change may start the preview.
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            return false;
        form.Edit_find_path->setText(directory);
        form.Edit_file_search->setText(search);
        form.Edit_file_replace->setText(replacement);
        return true;
    }

    // "Lancer", and the run waited for: it renames on its own thread, and
    // ends on the window's with its box.
    void Press_run(TForm1& form)
    {
        // mouseClick returns once the click handler returns, which is before the run on its own
        // thread has ended.
        QTest::mouseClick(form.Button_run, Qt::LeftButton);
        Wait_for_run(form);
    }

    // QTRY_VERIFY turns the event loop while it polls, for up to 30 s, so the run's end, which
    // happens on the window's thread, can take place meanwhile.
    static void Wait_for_run(TForm1& form) { QTRY_VERIFY_WITH_TIMEOUT(form.Session().Control().Idle(), 30000); }

    // What a hook of the run's file system does to the window, on the
    // window's thread, the run waiting meanwhile.
    template <typename Action>
    static void On_window_thread(QObject* form, Action action)
    {
        // A blocking queued call runs action on form's thread and holds the caller until it is
        // done. It is meant for the run's hooks; called from the window's own thread, it would
        // deadlock.
        QMetaObject::invokeMethod(form, action, Qt::BlockingQueuedConnection);
    }

    // The two ways a user stops a run: Escape, or the window's close box.
    static void Add_ways_to_stop()
    {
        // by_escape picks the way: true presses Escape, false closes the window.
        QTest::addColumn<bool>("by_escape");
        QTest::newRow("escape") << true;
        QTest::newRow("close box") << false;
    }

    // Each test's runs go to a history of its own.
    std::unique_ptr<Temp_directory> state_;

private slots:
    // Per Application_title, this sets the name "Project_quillot", which the error boxes below
    // expect as their caption.
    void initTestCase() { QApplication::setApplicationName(Application_title("/usr/bin/Project_quillot")); }
    void init()
    {
        // A fresh folder for each test, with XDG_STATE_HOME pointed at it, so no test finds runs
        // that an earlier one recorded.
        state_ = std::make_unique<Temp_directory>();
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state_->path()));
    }

    // First, while no other tree has read these folders yet.
    void tree_starts_on_current_directory_in_view()
    {
        // Sixty folders, f100 to f159, sort before "zz". So zz is the 61st row of its parent and
        // ends up below the tree's view.
        Temp_directory folder;
        for (int index = 0; index < 60; ++index)
            folder.Create_folder("f" + std::to_string(100 + index));
        folder.Create_folder("zz");
        const QString start = QDir::currentPath();
        const QString deep = Path_text(folder.File_path("zz"));
        // The tree opens on the current folder, so the current folder is set before the window is
        // made. It is set back at the end, since later tests compare with it.
        QDir::setCurrent(deep);
        TForm1 form;
        form.show();

        TDirectoryOutline* tree = form.DirectoryOutline1;
        QCOMPARE(tree->Directory(), deep);
        QCOMPARE(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(), deep);
        // The folders around it arrive in the background and push it down.
        QTRY_COMPARE(tree->model()->rowCount(tree->currentIndex().parent()), 61);
        // The short wait lets the layout that follows the 61 rows settle before the scroll
        // position is judged.
        QTest::qWait(50);
        // Once the rows above it have come in, the tree must have scrolled to keep the current
        // folder within its viewport.
        QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));
        // Showing a folder in the tree does not by itself fill the path field.
        QVERIFY(form.Edit_find_path->text().isEmpty());
        QDir::setCurrent(start);
    }

    // The labels' fonts are 19 pixels high and every other control's 11. The text is empty where
    // the control shows none.
    void layout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("font_height");
        QTest::newRow("Label_file_search") << "Label_file_search" << QRect(12, 52, 84, 24) << "Chercher:" << 19;
        QTest::newRow("Label_directory") << "Label_directory" << QRect(12, 16, 93, 24) << "Répertoire:" << 19;
        QTest::newRow("Label1") << "Label1" << QRect(12, 92, 97, 24) << "Remplacer:" << 19;
        QTest::newRow("Label11") << "Label11" << QRect(752, 404, 51, 13) << "© Quillot" << 11;
        QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(737, 70, 36, 39) << "" << 11;
        QTest::newRow("Edit_file_search") << "Edit_file_search" << QRect(128, 56, 357, 21) << "" << 11;
        QTest::newRow("ListBox_file_found") << "ListBox_file_found" << QRect(16, 120, 469, 289) << "" << 11;
        QTest::newRow("Edit_find_path") << "Edit_find_path" << QRect(128, 20, 357, 21) << "" << 11;
        QTest::newRow("DirectoryOutline1") << "DirectoryOutline1" << QRect(500, 20, 225, 393) << "" << 11;
        QTest::newRow("Button_run") << "Button_run" << QRect(740, 21, 73, 40) << "Lancer" << 11;
        QTest::newRow("Edit_file_replace") << "Edit_file_replace" << QRect(128, 92, 357, 21) << "" << 11;
    }

    void layout()
    {
        QFETCH(QString, control);
        QFETCH(QRect, bounds);
        QFETCH(QString, text);
        QFETCH(int, font_height);
        TForm1 form;
        // Maps the names used by the data rows to the controls; at throws for any name missing
        // from the map.
        const std::map<QString, QWidget*> controls = {
            {"Label_file_search", form.Label_file_search},
            {"Label_directory", form.Label_directory},
            {"Label1", form.Label1},
            {"Label11", form.Label11},
            {"SpeedButton2", form.SpeedButton2},
            {"Edit_file_search", form.Edit_file_search},
            {"ListBox_file_found", form.ListBox_file_found},
            {"Edit_find_path", form.Edit_find_path},
            {"DirectoryOutline1", form.DirectoryOutline1},
            {"Button_run", form.Button_run},
            {"Edit_file_replace", form.Edit_file_replace},
        };
        QWidget* widget = controls.at(control);
        QCOMPARE(widget->pos(), bounds.topLeft());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), text);
            // A label may grow to fit its caption, never shrink below its place.
            QVERIFY(label->width() >= bounds.width());
            // The label's width must also leave room for its whole caption in the font it is
            // given.
            QVERIFY(label->width() >= label->sizeHint().width());
        } else {
            // Controls other than labels keep their exact size, e.g. the list's 469 by 289.
            QCOMPARE(widget->size(), bounds.size());
        }
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), text);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            QVERIFY(edit->text().isEmpty());
        // A font set in pixels keeps the same height whatever the screen's resolution.
        QCOMPARE(widget->font().pixelSize(), font_height);
        QCOMPARE(widget->font().family(), QString("MS Sans Serif"));
    }

    void window_frame_and_position()
    {
        TForm1 form;
        QCOMPARE(form.windowTitle(), QString("Renommer des fichiers dans un répertoire"));
        // The classic place where the window fits the screen; the offscreen
        // screen (800x800) is narrower and shorter: there each side is moved
        // just enough, to the screen's edge where the window is larger.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The window's outer height adds the title bar, as the style measures it, to the client
        // size.
        const QSize frame = form.size() + QSize(0, form.style()->pixelMetric(QStyle::PM_TitleBarHeight));
        // Keeps the classic place where the window fits. Otherwise it moves the window to touch
        // the far edge, or the near edge when the window is larger than the area. On an area 800
        // wide at x 0, a frame 500 wide gets x 300 (552 + 500 > 800), and one 830 wide gets x 0.
        const auto expected = [](int classic, int size, int start, int length) {
            if (classic + size <= start + length)
                return classic;
            return size <= length ? start + length - size : start;
        };
        QCOMPARE(form.pos(), QPoint(expected(552, frame.width(), area.x(), area.width()),
                                    expected(307, frame.height(), area.y(), area.height())));
        // The window's background is the desktop's own colour.
        QCOMPARE(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
        QCOMPARE(form.Label11->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
        QVERIFY(!form.SpeedButton2->icon().isNull());
        QCOMPARE(form.SpeedButton2->focusPolicy(), Qt::NoFocus);
        form.show();
        // Resizing moves nothing, since the controls stay at fixed positions.
        form.resize(400, 200);
        QCOMPARE(form.Button_run->pos(), QPoint(740, 21));
    }

    void fields_take_texts_of_any_length_and_tree_rows_are_13_pixels()
    {
        TForm1 form;
        // QLineEdit holds at most 32767 characters by default, so the full 100000 staying in a
        // field shows its limit was raised.
        const QString long_text(100000, 'x');
        for (QLineEdit* edit : {form.Edit_find_path, form.Edit_file_search, form.Edit_file_replace}) {
            edit->setText(long_text);
            QCOMPARE(edit->text().size(), long_text.size());
        }
        form.show();
        QTRY_VERIFY(form.DirectoryOutline1->currentIndex().isValid());
        // Each row of the folder tree is 13 pixels high.
        QCOMPARE(form.DirectoryOutline1->visualRect(form.DirectoryOutline1->currentIndex()).height(), 13);
    }

    // What a screen reader says of each control, and the keys that reach
    // every function.
    void named_for_assistive_technology_and_reached_by_keyboard()
    {
        TForm1 form;
        // A label's buddy takes the focus when the label's Alt letter is pressed.
        QCOMPARE(form.Label_directory->buddy(), form.Edit_find_path);
        QCOMPARE(form.Label_file_search->buddy(), form.Edit_file_search);
        QCOMPARE(form.Label1->buddy(), form.Edit_file_replace);
        QCOMPARE(form.Edit_find_path->accessibleName(), QString::fromUtf8("Répertoire"));
        QCOMPARE(form.Edit_file_search->accessibleName(), QString("Chercher"));
        QCOMPARE(form.Edit_file_replace->accessibleName(), QString("Remplacer"));
        QCOMPARE(form.SpeedButton2->accessibleName(), QString("Aide"));
        QVERIFY(!form.ListBox_file_found->accessibleName().isEmpty());
        QVERIFY(!form.DirectoryOutline1->accessibleName().isEmpty());
        // The tree has a single column over its root, so only names show.
        QCOMPARE(form.DirectoryOutline1->model()->columnCount(form.DirectoryOutline1->rootIndex()), 1);
        // The help button takes no focus. Help is reached through the window's action and the
        // standard Help key instead.
        QCOMPARE(form.SpeedButton2->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form.Action_help->shortcut(), QKeySequence(QKeySequence::HelpContents));
        QVERIFY(form.actions().contains(form.Action_help));
    }

    void return_and_enter_on_focused_run_button_run()
    {
        // Both the main Return key and the keypad's Enter must press the focused button. Each
        // round has its own folder and window.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            Temp_directory folder;
            Create_files(folder, 2);
            TForm1 form;
            QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
            form.Button_run->setFocus();
            Box_answerer seen;
            QTest::keyClick(form.Button_run, key);
            // The box comes at the run's end; QTRY turns the event loop until it has been shown.
            QTRY_VERIFY(seen.shown);
            Wait_for_run(form);
            // The count's wording stays in English, even in the French window.
            QCOMPARE(seen.text, QString("Number of file rename : 2"));
        }
    }

    void dropped_folder_or_file_fills_path_field_data()
    {
        QTest::addColumn<QString>("dropped");   // relative to the folder; empty for the folder itself
        QTest::addColumn<QString>("expected");  // idem; "unchanged" when the drop is refused
        QTest::newRow("folder") << "sous dossier"
                                << "sous dossier";
        QTest::newRow("file") << "sous dossier/a b.txt"
                              << "sous dossier";
        // Read as the same path given at start: the folder the link names.
        QTest::newRow("link to a folder") << "lien"
                                          << "sous dossier";
        QTest::newRow("remote") << ""
                                << "unchanged";
    }

    void dropped_folder_or_file_fills_path_field()
    {
        QFETCH(QString, dropped);
        QFETCH(QString, expected);
        Temp_directory folder;
        folder.Create_folder("sous dossier");
        folder.Create_file("sous dossier/a b.txt");
        // A relative link: "lien" points at "sous dossier" in the same folder.
        std::filesystem::create_directory_symlink("sous dossier", folder.path() + "/lien");
        const QString start = QDir::currentPath();
        TForm1 form;
        form.Edit_find_path->setText("before");
        QMimeData data;
        // The remote row uses a URL that is not a local file, so the drag must be refused.
        data.setUrls({dropped.isEmpty() ? QUrl("https://example.org/photos/")
                                        : QUrl::fromLocalFile(Path_text(folder.path()) + "/" + dropped)});
        // The enter and drop events go straight to the window, with no real drag. Accepting the
        // enter event is what allows the drop.
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QDropEvent drop({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);

        if (expected == "unchanged") {
            QVERIFY(!enter.isAccepted());
            QCOMPARE(form.Edit_find_path->text(), QString("before"));
        } else {
            QVERIFY(enter.isAccepted());
            const QString path = Path_text(folder.path()) + "/" + expected;
            QCOMPARE(form.Edit_find_path->text(), path);
            // The tree follows the dropped folder too. A file gives its folder, and a link gives
            // the folder it names.
            QCOMPARE(form.DirectoryOutline1->Directory(), path);
        }
        // Setting the tree may change the current folder, so it is set back for later tests.
        QDir::setCurrent(start);
    }

    // Typing shows every new name and the line, and touches nothing on
    // disk; a row whose new name exists carries the cross and its reason; a
    // file another program makes under a new name shows as a conflict; and
    // "Lancer" then renames what the preview said.
    void preview_shows_new_names_and_conflicts_before_the_run()
    {
        Temp_directory folder;
        folder.Create_file("a_2009");
        folder.Create_file("b_2009");
        TForm1 form;
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        const auto row_text = [&](int row) {
            return form.ListBox_file_found->model()->index(row, 0).data().toString();
        };
        // The preview is computed in the background, so its line is waited for.
        QTRY_COMPARE(form.Label_preview->text(), QString("2 fichiers seront renommés"));
        QCOMPARE(form.ListBox_file_found->model()->rowCount(), 2);
        const QString path = Path_text(folder.path());
        // Compared as a set, since the order of the rows is not relied on. Each row reads "old
        // path → new name".
        QCOMPARE((QSet<QString>{row_text(0), row_text(1)}),
                 (QSet<QString>{path + "/a_2009 → a_2010", path + "/b_2009 → b_2010"}));
        // Previewing renamed nothing on disk.
        QCOMPARE(folder.Names(), (std::vector<std::string>{"a_2009", "b_2009"}));

        // Another program takes a new name: the preview hears of it.
        folder.Create_file("b_2010", "another's");
        // b_2010 was just made as if by another program. The preview notices the change and warns,
        // with non-breaking spaces inside the quotes.
        QTRY_VERIFY_WITH_TIMEOUT(form.Label_preview->text().contains("«\u00a0b_2010\u00a0» existe déjà"), 2000);
        const QAbstractItemModel* list = form.ListBox_file_found->model();
        // The failed row is the one row with a mark.
        int failed = -1;
        for (int row = 0; row < list->rowCount(); ++row)
            if (!list->index(row, 0).data(Qt::DecorationRole).isNull())
                failed = row;
        QVERIFY(failed >= 0);
        QVERIFY(row_text(failed).contains("b_2009 → b_2010"));
        QCOMPARE(list->index(failed, 0).data(Qt::ToolTipRole).toString(), QString("«\u00a0b_2010\u00a0» existe déjà"));

        // The run does what the preview said: the rows before the cross
        // renamed, the crossed one not.
        Box_answerer seen;
        Press_run(form);
        QTRY_VERIFY(seen.shown);
        // b_2009 kept its name and content, and the other program's b_2010 was not overwritten.
        QVERIFY(folder.Content("b_2009") == "b_2009");
        QCOMPARE(folder.Content("b_2010"), std::string("another's"));
        // The run stops at the crossed row. If b's row is second (failed 1), a's row came first
        // and was renamed to a_2010; if b's row is first (failed 0), nothing was renamed.
        QCOMPARE(std::filesystem::exists(folder.File_path("a_2010")), failed == 1);
    }

    // An expression that does not compile empties the list, and the line
    // says why in the run's words.
    void preview_says_why_an_expression_does_not_compile()
    {
        Temp_directory folder;
        folder.Create_file("a_2009");
        TForm1 form;
        // "(2009" has an unbalanced parenthesis. As plain text it matches nothing here; as an
        // expression it does not compile.
        QVERIFY(Show_filled(form, Path_text(folder.path()), "(2009", "x"));
        QTRY_COMPARE(form.Label_preview->text(), QString("Aucun fichier ne sera renommé"));
        form.CheckBox_regular_expression->setChecked(true);
        // The reason follows the colon, in the run's own words.
        QTRY_VERIFY(form.Label_preview->text().startsWith("L'expression régulière est incorrecte à la fin : "));
        QCOMPARE(form.ListBox_file_found->model()->rowCount(), 0);
    }

    // The fourth option and the two lists (their Alt letters are pressed
    // end to end, where the desktop's keys reach them): the preview shows
    // the names made, and "Lancer" gives them.
    void names_made_are_previewed_then_given()
    {
        Temp_directory folder;
        for (const char* name : {"IMG_10.JPG", "IMG_2.JPG"})
            folder.Create_file(name);
        TForm1 form;
        // With an empty search and the fields option off, nothing is renamed, as the next check
        // shows.
        QVERIFY(Show_filled(form, Path_text(folder.path()), "", "Vacances_{n:01}"));
        QTRY_COMPARE(form.Label_preview->text(), QString("Aucun fichier ne sera renommé"));
        form.CheckBox_fields->setChecked(true);
        form.ComboBox_part->setFocus();
        // The focus is set first so the key reaches the box. Down picks the part after the first
        // one.
        QTest::keyClick(form.ComboBox_part, Qt::Key_Down);
        form.ComboBox_case->setFocus();
        // Typing M picks the entry starting with M.
        QTest::keyClick(form.ComboBox_case, Qt::Key_M);
        QCOMPARE(form.ComboBox_case->currentText(), QString("minuscules"));
        QCOMPARE(form.ComboBox_part->accessibleName(), QString("Partie du nom"));
        QTRY_COMPARE(form.Label_preview->text(), QString("2 fichiers seront renommés"));
        const QAbstractItemModel* rows = form.ListBox_file_found->model();
        QStringList new_names;
        for (int row = 0; row < rows->rowCount(); ++row)
            new_names << rows->index(row, 0).data().toString();
        // The rows show the names made. They are joined into one string so it can be searched and
        // printed on failure.
        QVERIFY2(new_names.join("|").contains("vacances_02.JPG"), qPrintable(new_names.join("|")));
        Box_answerer seen;
        Press_run(form);
        QTRY_VERIFY(seen.shown);
        // IMG_10.JPG became vacances_02.JPG: the count follows the numbers in the names, 2 before
        // 10, where byte order would put IMG_10 first. With the part chosen, only the stem was
        // lowered, and ".JPG" kept its capitals.
        QCOMPARE(folder.Names(), (std::vector<std::string>{"vacances_01.JPG", "vacances_02.JPG"}));
        QCOMPARE(folder.Content("vacances_02.JPG"), std::string("IMG_10.JPG"));
    }

    // The counter's order: "nom" at start, Alt+O reaches it, and the order
    // chosen numbers the preview and the run.
    void counter_order_numbers_by_the_order_chosen()
    {
        Temp_directory folder;
        folder.Create_file("a.txt", "xx");
        folder.Create_file("b.txt", "x");
        folder.Create_file("c.txt", "xxx");
        TForm1 form;
        // With regular expressions on, "^" matches the empty start of each name, so "{n}_" puts a
        // number in front.
        QVERIFY(Show_filled(form, Path_text(folder.path()), "^", "{n}_"));
        form.CheckBox_regular_expression->setChecked(true);
        // There are nine orders to choose from, and the first is by name.
        QCOMPARE(form.ComboBox_counter_order->count(), 9);
        QCOMPARE(form.ComboBox_counter_order->currentText(), QString("nom"));
        QCOMPARE(form.ComboBox_counter_order->accessibleName(), QString("Ordre des numéros"));
        // Alt+O is the counter order's letter and moves the focus to its box.
        QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), form.ComboBox_counter_order);
        form.CheckBox_fields->setChecked(true);
        // The box's entries follow the order of Counter_order, so an enumerator's value is its
        // index.
        form.ComboBox_counter_order->setCurrentIndex(static_cast<int>(quillot::Counter_order::size_descending));
        QCOMPARE(form.ComboBox_counter_order->currentText(), QString("taille, décroissante"));
        QTRY_COMPARE(form.Label_preview->text(), QString("3 fichiers seront renommés"));
        Box_answerer seen;
        Press_run(form);
        // c, a and b hold 3, 2 and 1 bytes. By descending size, c gets 1, a gets 2 and b gets 3.
        QCOMPARE(folder.Content("1_c.txt"), "xxx");
        QCOMPARE(folder.Content("2_a.txt"), "xx");
        QCOMPARE(folder.Content("3_b.txt"), "x");
    }

    void tab_order_starts_in_path_field()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The window opens with the path field focused.
        QCOMPARE(QApplication::focusWidget(), form.Edit_find_path);
        const QList<QWidget*> expected = {form.Edit_file_search,
                                          form.Edit_file_replace,
                                          form.ListBox_file_found,
                                          form.DirectoryOutline1,
                                          form.Button_run,
                                          form.CheckBox_every_occurrence,
                                          form.CheckBox_ignore_case,
                                          form.CheckBox_regular_expression,
                                          static_cast<QWidget*>(form.CheckBox_fields),
                                          static_cast<QWidget*>(form.ComboBox_case),
                                          static_cast<QWidget*>(form.ComboBox_part),
                                          static_cast<QWidget*>(form.ComboBox_counter_order),
                                          form.Edit_find_path};
        // Each Tab goes to whatever has the focus. After the last combo box, the focus wraps back
        // to the path field.
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void tree_selection_fills_path_field()
    {
        Temp_directory folder;
        folder.Create_folder("Photos");
        const QString start = QDir::currentPath();
        TForm1 form;
        // At start, the tree shows the current folder.
        QCOMPARE(form.DirectoryOutline1->Directory(), start);
        QSignalSpy changes(form.DirectoryOutline1, &TDirectoryOutline::Change);

        const QString photos = Path_text(folder.File_path("Photos"));
        // Choosing a folder in the tree fills the field, makes it the current folder and emits
        // Change once.
        form.DirectoryOutline1->Select_directory(photos);
        QCOMPARE(form.Edit_find_path->text(), photos);
        QCOMPARE(QDir::currentPath(), photos);
        QCOMPARE(changes.count(), 1);

        // Choosing the folder already chosen emits nothing.
        form.DirectoryOutline1->Select_directory(photos);
        QCOMPARE(changes.count(), 1);

        form.DirectoryOutline1->Select_directory("/");
        QCOMPARE(form.Edit_find_path->text(), QString("/"));

        // Typing in the field does not move the tree.
        form.Edit_find_path->setText("/typed/by/hand");
        QCOMPARE(form.DirectoryOutline1->Directory(), QString("/"));
        QDir::setCurrent(start);
    }

    // The folder shown is removed by another program: the tree loses its
    // row and picks a neighbour, but the field keeps the folder the user
    // chose, the preview says it cannot be read, and "Lancer" renames
    // nothing, there or beside it.
    void removed_folder_stays_in_the_field_and_nothing_beside_it_is_renamed()
    {
        Temp_directory parent;
        parent.Create_folder("gone");
        parent.Create_folder("gone_next");
        quillot::testing::Write_file(parent.File_path("gone/a_2009"), "a");
        quillot::testing::Write_file(parent.File_path("gone_next/report_2009.txt"), "report");
        const QString start = QDir::currentPath();
        TForm1 form;
        // The path is left empty, since selecting a folder in the tree fills it.
        QVERIFY(Show_filled(form, "", "2009", "2010"));
        const QString gone = Path_text(parent.File_path("gone"));
        form.DirectoryOutline1->Select_directory(gone);
        QCOMPARE(form.Edit_find_path->text(), gone);
        // The tree must be watching the parent before the removal, or it would never see it.
        QTRY_VERIFY(form.DirectoryOutline1->Follows_changes_in(Path_text(parent.path())));
        // Only gone's a_2009 counts; the file in gone_next does not.
        QTRY_COMPARE(form.Label_preview->text(), QString("1 fichier sera renommé"));
        QSignalSpy rows_removed(form.DirectoryOutline1->model(), &QAbstractItemModel::rowsRemoved);

        std::filesystem::remove_all(parent.File_path("gone"));
        // The tree has dropped the removed folder's row.
        QTRY_VERIFY(rows_removed.count() > 0);
        QTRY_COMPARE(form.Label_preview->text(), Text_of(quillot::ui_text::folder_unreadable));
        QCOMPARE(form.Edit_find_path->text(), gone);

        Box_answerer seen;
        Press_run(form);
        QTRY_VERIFY(seen.shown);
        // gone_next, a neighbour the tree may pick, holds a file matching "2009", and that file is
        // left alone.
        QCOMPARE(parent.Content("gone_next/report_2009.txt"), std::string("report"));
        QDir::setCurrent(start);
    }

    void run_through_button_renames_and_reports_count()
    {
        Temp_directory folder;
        // Three of the four files hold "2009". The last one's name has bytes that are not UTF-8,
        // and it must still be renamed.
        for (const char* name : {"photo_2009.jpg", "2009_2009.txt", "other.jpg", "\xff\xfe_2009"})
            folder.Create_file(name);
        // A folder whose name matches is not renamed.
        folder.Create_folder("dir_2009");
        TForm1 form;
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));

        Box_answerer seen;
        Press_run(form);

        QVERIFY(seen.shown);
        // Three are renamed. "2009_2009.txt" becomes "2010_2009.txt", with only its first "2009"
        // replaced.
        QCOMPARE(seen.text, QString("Number of file rename : 3"));
        // A success box has the caption "Quillot" and no icon. Error boxes show the application's
        // name and a critical icon.
        QCOMPARE(seen.caption, QString("Quillot"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        std::vector<std::string> expected_names = {"2010_2009.txt", "dir_2009", "other.jpg", "photo_2010.jpg",
                                                   "\xff\xfe_2010"};
        std::sort(expected_names.begin(), expected_names.end());
        QVERIFY(folder.Names() == expected_names);
        // The rows list the three renamed files by their old paths. They are sorted, since their
        // order is not relied on.
        QStringList rows = Rows(form);
        rows.sort();
        QStringList expected_rows = {Path_text(folder.File_path("2009_2009.txt")),
                                     Path_text(folder.File_path("photo_2009.jpg")),
                                     Path_text(folder.File_path("\xff\xfe_2009"))};
        expected_rows.sort();
        QCOMPARE(rows, expected_rows);
        QVERIFY(form.Button_run->isEnabled());
        // After the box, the focus returns to the run button.
        QTRY_COMPARE(QApplication::focusWidget(), form.Button_run);
    }

    // A folder given on the command line may bear a name that is not UTF-8:
    // the run reads its bytes as given, until the field is edited.
    void started_on_a_folder_renames_there_byte_for_byte()
    {
        Temp_directory folder;
        // The folder's name holds a byte that is not UTF-8.
        folder.Create_folder("No\xebl");
        folder.Create_file("No\xebl/photo_2009.jpg");
        TForm1 form;
        // Given as bytes, as from the command line, before the window shows.
        form.Start_on_folder(folder.File_path("No\xebl"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Started on a folder, the window puts the focus in the search field.
        QCOMPARE(QApplication::focusWidget(), form.Edit_file_search);
        QTest::keyClicks(form.Edit_file_search, "2009");
        form.Edit_file_replace->setText("2010");

        Box_answerer seen;
        Press_run(form);

        QCOMPARE(seen.text, QString("Number of file rename : 1"));
        // The file's content is the relative name it was made with, folder included.
        QCOMPARE(folder.Content("No\xebl/photo_2010.jpg"), std::string("No\xebl/photo_2009.jpg"));

        // Typed over, the field is read as typed again.
        form.Edit_find_path->setText(form.Edit_find_path->text() + "x");
        // Once edited, the field is read as text. With an "x" added, the path names no folder, so
        // nothing is renamed.
        Press_run(form);
        QCOMPARE(seen.text, QString("Number of file rename : 0"));
        QCOMPARE(folder.Content("No\xebl/photo_2010.jpg"), std::string("No\xebl/photo_2009.jpg"));
    }

    void collision_shows_error_report_and_keeps_list()
    {
        Temp_directory folder;
        folder.Create_file("A1");
        folder.Create_file("1A");
        TForm1 form;
        // Removing "A" turns both "A1" and "1A" into "1", so the second rename finds the first
        // one's result.
        QVERIFY(Show_filled(form, Path_text(folder.path()), "A", ""));

        Box_answerer seen;
        Press_run(form);

        QVERIFY(seen.shown);
        // Error 183, with the name that already exists; the caption is the application's name.
        QCOMPARE(seen.text, QString("Erreur E/S 183.\n«\u00a01\u00a0» existe déjà"));
        QCOMPARE(seen.caption, QString("Project_quillot"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(Rows(form).size(), 2);
        // Either file may be renamed first, so both outcomes are allowed.
        QVERIFY((folder.Names() == std::vector<std::string>{"1", "1A"}) ||
                (folder.Names() == std::vector<std::string>{"1", "A1"}));
        QVERIFY(form.Button_run->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), form.Button_run);
    }

    void error_report_names_the_cause_and_points_at_the_failed_row_data()
    {
        QTest::addColumn<int>("code");
        namespace code = quillot::io_code;
        for (const int value :
             {code::file_not_found, code::invalid_file_name, code::too_many_open_files, code::access_denied,
              code::not_same_device, code::sharing_violation, code::invalid_parameter, code::disk_full_system,
              code::already_exists, code::name_too_long, code::device_failure})
            QTest::newRow(std::to_string(value).c_str()) << value;
    }

    void error_report_names_the_cause_and_points_at_the_failed_row()
    {
        QFETCH(int, code);
        Temp_directory folder;
        for (const char* name : {"a_2009", "b_2009", "c_2009", "d_2009"})
            folder.Create_file(name);
        // Per the checks below, the third rename fails with code: two names end in 2010, and row 2
        // is the failed one.
        TForm1 form(std::make_unique<Failing_file_system>(3, code));
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));

        Box_answerer seen;
        Press_run(form);

        // The code's message, then what happened to which file where it
        // does not say it.
        const std::string failed_name = Bytes_of(QFileInfo(Rows(form).at(2)).fileName());
        // The new name the run aimed at: the failed file's first "2009" replaced by "2010".
        std::string new_name = failed_name;
        new_name.replace(new_name.find("2009"), 4, "2010");
        const std::string plain = quillot::Plain_words_of_failure(code, failed_name, new_name);
        // The code's own message and a full stop, then a newline and the plain words, but only
        // when those are not empty.
        QCOMPARE(seen.text,
                 Text_of(quillot::Io_error_message(code)) + "." + (plain.empty() ? "" : "\n") + Text_of(plain));
        QCOMPARE(seen.caption, QString("Project_quillot"));
        QCOMPARE(Rows(form).size(), 4);
        const std::vector<std::string> names = folder.Names();
        QCOMPARE(
            std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.ends_with("2010"); }),
            2);
        // The failed row is made current, selected, marked, given a tip with its new name, and
        // scrolled into view.
        const QModelIndex failed = form.ListBox_file_found->currentIndex();
        QCOMPARE(failed.row(), 2);
        QVERIFY(form.ListBox_file_found->selectionModel()->isSelected(failed));
        QVERIFY(failed.data(Qt::DecorationRole).isValid());
        QVERIFY(failed.data(Qt::ToolTipRole).toString().endsWith("_2010"));
        QVERIFY(form.ListBox_file_found->viewport()->rect().intersects(form.ListBox_file_found->visualRect(failed)));
    }

    // A folder opened in the tree is followed on disk, and its model reads
    // it again whole for each batch of changes: not while a run renames in
    // it. Once the run is over, a folder opened then is followed again.
    void tree_does_not_follow_the_folder_while_the_run_renames_in_it()
    {
        Temp_directory folder;
        Create_files(folder, 3);
        const std::string inside = folder.path() + "/inside";
        std::filesystem::create_directory(inside);
        // Starts true. Each rename ANDs in whether the folder is still watched, so it stays true
        // only if the folder was watched at every rename.
        bool followed_while_renaming = true;
        auto file_system = std::make_unique<Hooked_file_system>();
        file_system->before_rename = [&](int, std::string_view, std::string_view) {
            followed_while_renaming = followed_while_renaming && Changes_followed_in(folder.path());
        };
        TForm1 form(std::move(file_system));
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        // Selecting and expanding a folder makes the tree's model read it, and so watch it.
        const auto open_in_tree = [&](const std::string& path) {
            form.DirectoryOutline1->Select_directory(Path_text(path));
            QTRY_VERIFY(form.DirectoryOutline1->currentIndex().isValid());
            form.DirectoryOutline1->expand(form.DirectoryOutline1->currentIndex());
        };
        open_in_tree(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(Changes_followed_in(folder.path()), 10000);

        Box_answerer seen;
        Press_run(form);

        QCOMPARE(seen.text, QString("Number of file rename : 3"));
        // At some rename, the folder was not watched.
        QVERIFY(!followed_while_renaming);
        open_in_tree(inside);
        // After the run, a folder opened then is watched again.
        QTRY_VERIFY_WITH_TIMEOUT(Changes_followed_in(inside), 10000);
    }

    // Letting go of the disk waits for the kernel: a run in a folder the
    // tree never read leaves the tree following the folders it did.
    void tree_keeps_following_when_the_run_renames_elsewhere()
    {
        Temp_directory folder;
        Create_files(folder, 3);
        const std::string read = "/";  // the tree's top, read at start
        TForm1 form;
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        QTRY_VERIFY_WITH_TIMEOUT(Changes_followed_in(read), 10000);

        Box_answerer seen;
        Press_run(form);

        QCOMPARE(seen.text, QString("Number of file rename : 3"));
        // The run in another folder did not stop the tree from watching "/".
        QVERIFY(Changes_followed_in(read));
    }

    void press_during_run_starts_no_second_run()
    {
        Temp_directory folder;
        for (const char* name : {"a_2009", "b_2009", "c_2009"})
            folder.Create_file(name);
        // Set once the form exists: the hook needs it, and the hook is only called during the run.
        TForm1* form_pointer = nullptr;
        bool disabled_while_listing = false;
        auto file_system = std::make_unique<Hooked_file_system>();
        // At entry 2 of the listing, on the window's thread, the button must already be disabled.
        // click() on it then does nothing, and calling the handler directly must start no run
        // either.
        file_system->on_entry = [&](int entry) {
            if (entry != 2)
                return;
            On_window_thread(form_pointer, [&] {
                disabled_while_listing = !form_pointer->Button_run->isEnabled();
                form_pointer->Button_run->click();
                form_pointer->Button_runClick(form_pointer->Button_run);
            });
        };
        TForm1 form(std::move(file_system));
        form_pointer = &form;
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));

        Box_answerer seen;
        Press_run(form);

        QVERIFY(disabled_while_listing);
        QCOMPARE(seen.text, QString("Number of file rename : 3"));
        // The second press left no box open.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY((folder.Names() == std::vector<std::string>{"a_2010", "b_2010", "c_2010"}));
        QVERIFY(form.Button_run->isEnabled());
    }

    // While listing, the close box ends the run before any rename (and the
    // program with it); Escape ends the run the same way, the window staying.
    void stop_while_listing_renames_nothing_data() { Add_ways_to_stop(); }

    void stop_while_listing_renames_nothing()
    {
        QFETCH(bool, by_escape);
        Temp_directory folder;
        Create_files(folder, 10);
        TForm1* form_pointer = nullptr;
        auto file_system = std::make_unique<Hooked_file_system>();
        // Each entry takes 2 ms, so the listing is still going at entry 4, where the stop comes.
        file_system->on_entry = [&](int entry) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (entry != 4)
                return;
            On_window_thread(form_pointer, [&] {
                if (by_escape)
                    QTest::keyClick(form_pointer->Edit_file_search, Qt::Key_Escape);
                else
                    form_pointer->close();
            });
        };
        TForm1 form(std::move(file_system));
        form_pointer = &form;
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));

        Box_answerer seen;
        Press_run(form);

        // Escape is told as a stop while renaming is; the close box closes.
        QCOMPARE(seen.shown, by_escape);
        // Escape ends with the count box, which shows 0.
        if (by_escape)
            QCOMPARE(seen.text, QString("Number of file rename : 0"));
        // All ten files keep 2009.
        QCOMPARE(Count_names_with(folder, "2009"), 10);
        QCOMPARE(form.isVisible(), by_escape);
        // Since nothing was renamed, there is nothing to undo.
        QVERIFY(!form.Action_undo_run->isEnabled());
    }

    // Marks and tips after a run; the text of every row is still its old path.
    void renamed_rows_carry_mark_and_new_name()
    {
        Temp_directory folder;
        Create_files(folder, 3);
        TForm1 form;
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        Box_answerer seen;
        Press_run(form);
        QCOMPARE(seen.text, QString("Number of file rename : 3"));
        // Each row's text stays the old path, with a mark and a tip ending in the new name.
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = form.ListBox_file_found->model()->index(row, 0);
            QVERIFY(index.data().toString().endsWith("_2009"));
            QVERIFY(index.data(Qt::DecorationRole).isValid());
            QVERIFY(index.data(Qt::ToolTipRole).toString().endsWith("_2010"));
        }
    }

    // While renaming, the event loop turns (timers fire, the window could
    // repaint) but typing and clicks reach nothing; Escape or the close box
    // stop the run before the next file and the count says where it stands.
    void stop_during_renaming_data() { Add_ways_to_stop(); }

    void stop_during_renaming()
    {
        QFETCH(bool, by_escape);
        Temp_directory folder;
        Create_files(folder, 40);
        auto file_system = Slow_file_system();
        // Once moved, the file system is owned by the form, so a raw pointer is kept for the hooks
        // and the ticker.
        Hooked_file_system* hooks = file_system.get();
        TForm1 form(std::move(file_system));
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        // Counts the ticks of the 5 ms timer that fire after the first rename, showing that the
        // window's event loop turns during renaming.
        int ticks_while_renaming = 0;
        int ticks_before_stop = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ticks_while_renaming += hooks->renames > 0 ? 1 : 0; });
        ticker.start(5);
        // Replaces the slow file system's rename hook while keeping its 2 ms sleep.
        hooks->before_rename = [&](int rename, std::string_view, std::string_view) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // At rename 20, typing, a click on Lancer and Ctrl+Z reach the window. The checks at
            // the end show that none of them had an effect.
            if (rename == 20)
                On_window_thread(&form, [&] {
                    QTest::keyClicks(form.Edit_file_search, "typed");
                    QTest::mouseClick(form.Button_run, Qt::LeftButton);
                    QTest::keyClick(form.Edit_file_replace, Qt::Key_Z, Qt::ControlModifier);
                });
            // At rename 30 the stop is asked for, and the ticks seen so far are kept for the
            // check.
            if (rename == 30)
                On_window_thread(&form, [&] {
                    ticks_before_stop = ticks_while_renaming;
                    if (by_escape)
                        QTest::keyClick(form.ListBox_file_found, Qt::Key_Escape);
                    else
                        form.close();
                });
        };

        Box_answerer seen;
        Press_run(form);

        // Only one box: the click at rename 20 started no second run.
        QCOMPARE(seen.boxes, 1);
        // The stop lands before the next file: 30 renamed and 10 left, 40 in all.
        QCOMPARE(seen.text, QString("Number of file rename : 30"));
        QCOMPARE(Count_names_with(folder, "2010"), 30);
        QCOMPARE(Count_names_with(folder, "2009"), 10);
        QVERIFY2(ticks_before_stop > 0, "the event loop turns while renaming");
        QCOMPARE(form.Edit_file_search->text(), QString("2009"));
        QCOMPARE(form.Edit_file_replace->text(), QString("2010"));
        // Closing during renaming stops the run, but the window stays, unlike during listing.
        QVERIFY(form.isVisible());
        QVERIFY(form.Button_run->isEnabled());
    }

    void undo_by_context_menu_entry_and_ctrl_z_outside_edit_fields()
    {
        Temp_directory folder;
        Create_files(folder, 3);
        folder.Create_file("other");
        const std::vector<std::string> before = folder.Names();
        auto file_system = std::make_unique<Hooked_file_system>();
        Hooked_file_system* hooks = file_system.get();
        TForm1 form(std::move(file_system));
        // Before any run, the undo action is off; it sits in the list's context menu.
        QVERIFY2(!form.Action_undo_run->isEnabled(), "nothing to undo before a run");
        QCOMPARE(form.ListBox_file_found->contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(form.ListBox_file_found->actions().contains(form.Action_undo_run));
        QCOMPARE(form.Action_undo_run->text(), QString("Annuler le renommage"));
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        bool enabled_during_run = true;
        // Records, on the window's thread, whether undo is on while a file is being renamed.
        hooks->before_rename = [&](int, std::string_view, std::string_view) {
            On_window_thread(&form, [&] { enabled_during_run = form.Action_undo_run->isEnabled(); });
        };
        {
            // Each box answerer is scoped, so the next one sees only its own box.
            Box_answerer seen;
            Press_run(form);
        }
        // Undo is off during the run and on after it.
        QVERIFY(!enabled_during_run);
        QVERIFY(form.Action_undo_run->isEnabled());

        // In an edit field, Ctrl+Z undoes the typing and nothing else.
        form.Edit_file_replace->setFocus();
        // In the replacement field, Ctrl+Z undoes only the typed "x". The field reads 2010 again,
        // and the three files keep 2010.
        QTest::keyClicks(form.Edit_file_replace, "x");
        QTest::keyClick(form.Edit_file_replace, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.Edit_file_replace->text(), QString("2010"));
        QCOMPARE(Count_names_with(folder, "2010"), 3);

        form.ListBox_file_found->setFocus();
        // The shortcut reaches the list only when the window is active.
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        Box_answerer seen;
        QTest::keyClick(form.ListBox_file_found, Qt::Key_Z, Qt::ControlModifier);
        Wait_for_run(form);
        // The undo's box shows the undo text followed by the count, 3.
        QCOMPARE(seen.text, Text_of(std::string(quillot::ui_text::undo_message_text) + "3"));
        QCOMPARE(seen.caption, QString("Quillot"));
        QVERIFY(folder.Names() == before);
        QVERIFY(!form.Action_undo_run->isEnabled());
        // The first row has lost its mark.
        QVERIFY(!form.ListBox_file_found->model()->index(0, 0).data(Qt::DecorationRole).isValid());
        // The undo changes no field.
        QCOMPARE(form.Edit_file_search->text(), QString("2009"));
    }

    // The program closed and started again: Ctrl+Z still takes the run
    // back, then the run before it, and then there is nothing left.
    void ctrl_z_after_a_restart_takes_back_run_after_run()
    {
        Temp_directory folder;
        folder.Create_file("photo_2009.jpg");
        const std::vector<std::string> before = folder.Names();
        {
            // The first window is destroyed at the end of the block, as when the program closes.
            TForm1 form;
            QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
            Box_answerer seen;
            Press_run(form);
            form.Edit_file_search->setText("2010");
            form.Edit_file_replace->setText("2011");
            // A second run takes the file the first run renamed from 2010 to 2011.
            Press_run(form);
        }
        QVERIFY(folder.Names() == std::vector<std::string>{"photo_2011.jpg"});

        TForm1 restarted;
        // Restarted with empty fields, undo is already on, from the history on disk.
        QVERIFY(Show_filled(restarted, "", "", ""));
        QVERIFY(restarted.Action_undo_run->isEnabled());
        restarted.ListBox_file_found->setFocus();
        QTRY_COMPARE(QApplication::activeWindow(), &restarted);
        Box_answerer seen;
        // The first Ctrl+Z takes back the later run: 2011 back to 2010.
        QTest::keyClick(restarted.ListBox_file_found, Qt::Key_Z, Qt::ControlModifier);
        Wait_for_run(restarted);
        QCOMPARE(seen.text, Text_of(std::string(quillot::ui_text::undo_message_text) + "1"));
        QVERIFY(folder.Names() == std::vector<std::string>{"photo_2010.jpg"});
        // The list shows the file under the name the undo gave it.
        QCOMPARE(Rows(restarted), QStringList{Path_text(folder.File_path("photo_2010.jpg"))});
        QTRY_COMPARE(QApplication::activeWindow(), &restarted);
        // The second Ctrl+Z takes back the first run.
        QTest::keyClick(restarted.ListBox_file_found, Qt::Key_Z, Qt::ControlModifier);
        Wait_for_run(restarted);
        QVERIFY(folder.Names() == before);
        // Both runs are taken back, so undo is off.
        QVERIFY(!restarted.Action_undo_run->isEnabled());
    }

    void history_window_lists_takes_back_and_forgets_runs()
    {
        Temp_directory folder;
        folder.Create_file("a_2009");
        folder.Create_file("b_2009");
        TForm1 form;
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        {
            Box_answerer seen;
            Press_run(form);
        }
        QVERIFY(form.ListBox_file_found->actions().contains(form.Action_history));
        QCOMPARE(form.Action_history->text(), QString("Historique des renommages…"));

        bool checked = false;
        // Runs inside the history window's modal loop, which the trigger below enters.
        QTimer::singleShot(0, [&] {
            auto* history = form.findChild<TForm_history*>();
            QVERIFY(history);
            QCOMPARE(history->TreeView_runs->topLevelItemCount(), 1);
            const QTreeWidgetItem* row = history->TreeView_runs->topLevelItem(0);
            // Columns: 1 is the folder, 2 the replacement, 3 the count, and 4 whether the run was
            // taken back.
            QCOMPARE(row->text(1), Path_text(folder.path()));
            QCOMPARE(row->text(2), QString("«\u00a02009\u00a0» → «\u00a02010\u00a0»"));
            QCOMPARE(row->text(3), QString("2"));
            QCOMPARE(row->text(4), QString("non"));
            QVERIFY(history->Button_undo_run->isEnabled());
            {
                Box_answerer seen;
                QTest::mouseClick(history->Button_undo_run, Qt::LeftButton);
                Wait_for_run(form);
                QCOMPARE(seen.text, Text_of(std::string(quillot::ui_text::undo_message_text) + "2"));
            }
            // Read again once the record on disk says so.
            QTRY_COMPARE_WITH_TIMEOUT(history->TreeView_runs->topLevelItem(0)->text(4), QString("oui"), 10000);
            QCOMPARE(history->TreeView_runs->topLevelItem(0)->text(3), QString("2"));  // what the run renamed
            QVERIFY(!history->Button_undo_run->isEnabled());
            // The question is answered Return: its default, "No", keeps all.
            {
                Box_answerer seen;
                QTest::mouseClick(history->Button_clear_history, Qt::LeftButton);
                QVERIFY(seen.text.startsWith("Effacer tout l'historique"));
            }
            // The history still holds the run.
            QCOMPARE(history->TreeView_runs->topLevelItemCount(), 1);
            checked = true;
            // reject closes the window and ends its modal loop, so the trigger returns.
            history->reject();
        });
        form.Action_history->trigger();
        // The callback ran to its end.
        QVERIFY(checked);
        // The undo restored both names.
        QVERIFY(folder.Names() == (std::vector<std::string>{"a_2009", "b_2009"}));

        quillot::Run_history history;
        // With the history forgotten, a new window shows no row and has nothing to clear.
        history.Forget_all();
        TForm_history emptied(history, [](const std::string&) {});
        QCOMPARE(emptied.TreeView_runs->topLevelItemCount(), 0);
        QVERIFY(!emptied.Button_clear_history->isEnabled());
    }

    // Qt's own words in the language spoken: a field's context menu speaks
    // French with the window; without Qt's catalogue it would say "&Undo".
    void qt_words_follow_the_language_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("undo");
        QTest::newRow("French") << static_cast<int>(quillot::Language::french) << QString("&Annuler");
        QTest::newRow("English") << static_cast<int>(quillot::Language::english) << QString("&Undo");
    }

    void qt_words_follow_the_language()
    {
        QFETCH(int, language);
        QFETCH(QString, undo);
        // The catalogue for the language is in force while this object lives.
        const Qt_translations translations(static_cast<quillot::Language>(language));
        QLineEdit field;
        // The caller owns the standard menu, so unique_ptr deletes it.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        // The first action is Undo. The text after a tab is its shortcut, so it is cut off.
        QCOMPARE(menu->actions().value(0)->text().section('\t', 0, 0), undo);
    }

    // Started in English: the window, its preview, its run's box and its
    // history say everything in English; Qt's own words stay Qt's.
    void window_in_english_end_to_end()
    {
        quillot::Speak(quillot::Language::english);
        // Switches back to French on leaving, even after a failed check, so later tests find the
        // window in French.
        const auto back_to_french = qScopeGuard([] { quillot::Speak(quillot::Language::french); });
        Temp_directory folder;
        for (const char* name : {"a_2009", "b_2009", "b_2010"})
            folder.Create_file(name);
        TForm1 form;
        QCOMPARE(form.windowTitle(), QString("Rename files in a folder"));
        QCOMPARE(form.Button_run->text(), QString("Run"));
        QCOMPARE(form.CheckBox_every_occurrence->text(), QString("&Every occurrence"));
        QCOMPARE(form.Label_directory->text(), QString("Folder:"));
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        // a_2009 is renamed first; then b_2009 meets the existing b_2010.
        QTRY_COMPARE(form.Label_preview->text(),
                     QString("1 file will be renamed, then the renaming will stop: “b_2010” already exists"));
        {
            Box_answerer seen;
            Press_run(form);
            // English quotes are curly, with no spaces inside.
            QCOMPARE(seen.text, QString("I/O error 183.\n“b_2010” already exists"));
        }
        // With b_2010 gone, only b_2009 still holds _2009, so the next run renames 1.
        std::filesystem::remove(folder.File_path("b_2010"));
        form.Edit_file_search->setText("_2009");
        form.Edit_file_replace->setText("_2011");
        {
            Box_answerer seen;
            Press_run(form);
            QCOMPARE(seen.text, QString("Number of file rename : 1"));
        }
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* history = form.findChild<TForm_history*>();
            QVERIFY(history);
            QCOMPARE(history->windowTitle(), QString("Renaming history"));
            QCOMPARE(history->TreeView_runs->headerItem()->text(2), QString("Replacement"));
            QCOMPARE(history->TreeView_runs->topLevelItem(0)->text(2), QString("“_2009” → “_2011”"));
            // The run has not been taken back.
            QCOMPARE(history->TreeView_runs->topLevelItem(0)->text(4), QString("no"));
            {
                Box_answerer seen;
                QTest::mouseClick(history->Button_clear_history, Qt::LeftButton);
                QVERIFY(seen.text.startsWith("Clear the whole history?"));
            }
            checked = true;
            history->reject();
        });
        form.Action_history->trigger();
        QVERIFY(checked);
    }

    // Another program touches the folder: the preview read again keeps the
    // selected row and the first row in view, by their names, where they
    // still are.
    void preview_read_again_keeps_the_selection_and_the_view()
    {
        Temp_directory folder;
        // 600 files with four-digit numbers, enough that the list must scroll.
        for (int index = 0; index < 600; ++index)
            folder.Create_file("f" + std::to_string(1000 + index) + "_2009");
        TForm1 form;
        form.show();
        QVERIFY(Show_filled(form, Path_text(folder.path()), "2009", "2010"));
        QTRY_COMPARE(form.Label_preview->text(), QString("600 fichiers seront renommés"));
        QAbstractItemView* list = form.ListBox_file_found;
        const QAbstractItemModel* model = list->model();
        // Row 450 at the top and row 460 current; both are remembered by text, not by index.
        list->scrollTo(model->index(450, 0), QAbstractItemView::PositionAtTop);
        list->selectionModel()->setCurrentIndex(model->index(460, 0), QItemSelectionModel::ClearAndSelect);
        const QString selected = model->index(460, 0).data().toString();
        const QString first = list->indexAt(QPoint(0, 0)).data().toString();

        // This name sorts before every "f" name, so wherever the list is in name order, the kept
        // rows' indices shift by one.
        folder.Create_file("a_new_2009");
        QTRY_COMPARE_WITH_TIMEOUT(form.Label_preview->text(), QString("601 fichiers seront renommés"), 5000);
        // The current row and the top row are found again by their names.
        QCOMPARE(list->currentIndex().data().toString(), selected);
        QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
        QCOMPARE(list->indexAt(QPoint(0, 0)).data().toString(), first);
    }

    // A run another window makes (or the terminal) enables this window's
    // Ctrl+Z: the window follows the history as it changes on disk.
    void undo_follows_runs_made_elsewhere()
    {
        quillot::Run_history history;
        // Emptied first, so only the other window's run can turn undo on here.
        history.Forget_all();
        Temp_directory folder;
        folder.Create_file("a_2009");
        // This window never runs anything; it learns of runs only from the history on disk.
        TForm1 watching;
        QVERIFY(!watching.Action_undo_run->isEnabled());
        {
            TForm1 other;
            QVERIFY(Show_filled(other, Path_text(folder.path()), "2009", "2010"));
            Box_answerer seen;
            Press_run(other);
        }
        QTRY_VERIFY_WITH_TIMEOUT(watching.Action_undo_run->isEnabled(), 10000);
        {
            Box_answerer seen;
            // This takes back the other window's run.
            watching.Action_undo_run->trigger();
            Wait_for_run(watching);
        }
        QVERIFY(folder.Names() == (std::vector<std::string>{"a_2009"}));
    }

    // An open history window shows the runs other windows make as they
    // make them, their button enabled once they have ended.
    void history_window_follows_runs_made_elsewhere()
    {
        quillot::Run_history history;
        history.Forget_all();
        Temp_directory folder;
        folder.Create_file("a_2009");
        // A history window whose callback does nothing, since only its rows are checked.
        TForm_history window(history, [](const std::string&) {});
        QCOMPARE(window.TreeView_runs->topLevelItemCount(), 0);
        {
            TForm1 other;
            QVERIFY(Show_filled(other, Path_text(folder.path()), "2009", "2010"));
            Box_answerer seen;
            Press_run(other);
        }
        // The row appears, and its button is enabled once the run has ended.
        QTRY_COMPARE_WITH_TIMEOUT(window.TreeView_runs->topLevelItemCount(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window.Button_undo_run->isEnabled(), 10000);
    }

    // Return on a row takes that run back, never clears the history; the
    // selection stays on that run, wherever its row now stands.
    void history_window_return_takes_the_selected_run_back()
    {
        quillot::Run_history history;
        history.Forget_all();
        Temp_directory older;
        older.Create_file("o_2009");
        Temp_directory newer;
        newer.Create_file("n_2009");
        TForm1 form;
        // Two runs in the same window: first in the older folder, then in the newer.
        for (const Temp_directory* folder : {&older, &newer}) {
            QVERIFY(Show_filled(form, Path_text(folder->path()), "2009", "2010"));
            Box_answerer seen;
            Press_run(form);
        }
        std::vector<std::string> taken_back;
        // The callback records each call and takes the run back through the main window.
        TForm_history window(history, [&](const std::string& id) {
            taken_back.push_back(id);
            form.Undo_history_run(id);
        });
        QCOMPARE(window.TreeView_runs->topLevelItemCount(), 2);
        // Return presses the default button, which is the undo one. Clear is never default, so
        // Return cannot clear the history.
        QVERIFY(window.Button_undo_run->isDefault());
        QVERIFY(!window.Button_clear_history->isDefault() && !window.Button_clear_history->autoDefault());
        window.show();
        window.TreeView_runs->setFocus();
        // Row 1 is the older run, since the newest runs come first.
        window.TreeView_runs->setCurrentItem(window.TreeView_runs->topLevelItem(1));
        const QString older_id = window.TreeView_runs->currentItem()->text(1);
        {
            Box_answerer seen;
            QTest::keyClick(window.TreeView_runs, Qt::Key_Return);
            QTRY_VERIFY(seen.shown);
            Wait_for_run(form);
            QVERIFY2(seen.text.startsWith(Text_of(quillot::ui_text::undo_message_text)), qPrintable(seen.text));
        }
        // The callback was called only once.
        QCOMPARE(taken_back.size(), std::size_t{1});
        QVERIFY(older.Names() == (std::vector<std::string>{"o_2009"}));
        // Only the older run was taken back.
        QVERIFY(newer.Names() == (std::vector<std::string>{"n_2010"}));
        QCOMPARE(window.TreeView_runs->topLevelItemCount(), 2);
        // The selection stays on the same run.
        QCOMPARE(window.TreeView_runs->currentItem()->text(1), older_id);
    }
};

QTEST_MAIN(Main_window_test)
#include "main_window_test.moc"
