// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Found_list_model.h"
#include "unix/widgets/Text_bytes.h"

#include "rename_core/texts/io_error.h"

#include <QIcon>
#include <QSignalSpy>
#include <QTest>

namespace {

// The session's rows and the model over them, as the window holds them.
struct Shown_list {
    quillot::Run_record record;
    quillot::Found_list_rows rows{record};
    Found_list_model model{rows};

    explicit Shown_list(quillot::Rename_rule rule = {}) { record.rule = std::move(rule); }
    void Show(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            rows.Append(path);
        rows.Publish(true);
        model.Show_rows(rows.Shown());
    }
    void Show_marks()
    {
        const quillot::Row_span changed = rows.Marks_changed();
        model.Repaint_rows(changed.first, changed.end);
    }
};

// A run that replaces "2009" with "2010".
quillot::Rename_rule Rule_2009_to_2010()
{
    return quillot::Rename_rule("2009", "2010");
}

}  // namespace

class Found_list_model_test : public QObject {
    Q_OBJECT

private slots:
    void decodes_paths_only_for_display()
    {
        Shown_list list;
        const std::string path = "/photos/\xff\xfe_2009.jpg";
        list.Show({path.c_str()});
        QCOMPARE(list.model.index(0).data().toString(), Text_of(path));
    }

    // One insertion a batch, none when nothing is new; a list the run
    // emptied is reset.
    void rows_shown_are_inserted_once_and_reset_when_emptied()
    {
        Shown_list list;
        QSignalSpy inserted(&list.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&list.model, &QAbstractItemModel::modelReset);
        list.Show({"/a/1"});
        list.Show({"/a/2", "/a/3"});
        list.model.Show_rows(3);
        QCOMPARE(list.model.rowCount(), 3);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(list.model.index(2).data().toString(), QString("/a/3"));
        list.model.Show_rows(0);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list.model.rowCount(), 0);
        QVERIFY(!list.model.index(0).data().isValid());
    }

    // Rows the record has reached carry the renamed mark and tell their new
    // name; their text stays the old path. The failed row carries the error
    // mark; rows the record leaves again (undo) lose their mark.
    void marks_and_tips_follow_the_record()
    {
        Shown_list list(Rule_2009_to_2010());
        quillot::Run_record& record = list.record;
        Found_list_model& model = list.model;
        list.Show({"/p/a_2009", "/p/b_2009", "/p/c_2009", "/p/d_2009"});
        QSignalSpy changed(&model, &Found_list_model::Marks_changed);
        auto mark = [&](int row) { return model.index(row).data(Qt::DecorationRole); };
        auto tip = [&](int row) { return model.index(row).data(Qt::ToolTipRole).toString(); };

        record.rows_done = 2;
        list.Show_marks();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toInt(), 0);
        QCOMPARE(changed.last().at(1).toInt(), 1);
        QVERIFY(mark(0).isValid() && mark(1).isValid());
        QVERIFY(!mark(2).isValid());
        QCOMPARE(tip(1), QString::fromUtf8("Renommé en : b_2010"));
        QVERIFY(tip(2).isEmpty());
        QCOMPARE(model.index(1).data().toString(), QString("/p/b_2009"));

        list.rows.Set_failed_row(2);
        QVERIFY(mark(2).isValid());
        QVERIFY(mark(2).value<QIcon>().cacheKey() != mark(1).value<QIcon>().cacheKey());
        QCOMPARE(tip(2), QString::fromUtf8("Pas renommé en : c_2010"));

        record.rows_done = 1;
        list.Show_marks();
        QCOMPARE(changed.last().at(0).toInt(), 1);
        QVERIFY(!mark(1).isValid());
        QVERIFY(mark(0).isValid());
    }

    // A row an undo could not give back carries the error mark and tells
    // why; the rows repainted reach it, and reach it again when a retry
    // gives it back.
    void rows_an_undo_skipped_carry_a_cross_and_the_reason()
    {
        Shown_list list(Rule_2009_to_2010());
        quillot::Run_record& record = list.record;
        Found_list_model& model = list.model;
        record.rows_done = 4;
        list.Show({"/p/a_2009", "/p/b_2009", "/p/c_2009", "/p/d_2009"});
        list.Show_marks();
        QSignalSpy changed(&model, &Found_list_model::Marks_changed);
        auto mark = [&](int row) { return model.index(row).data(Qt::DecorationRole).value<QIcon>().cacheKey(); };
        const qint64 tick = mark(0);

        record.rows_done = 0;
        record.undo_failures = {{2, quillot::io_code::already_exists}};
        list.Show_marks();
        QCOMPARE(changed.last().at(0).toInt(), 0);
        QCOMPARE(changed.last().at(1).toInt(), 3);
        QVERIFY(mark(2) != 0 && mark(2) != tick);
        QCOMPARE(model.index(2).data(Qt::ToolTipRole).toString(),
                 QString::fromUtf8("Pas remis à son ancien nom : Erreur E/S 183"));
        QCOMPARE(mark(1), qint64(0));

        record.undo_failures.clear();
        list.Show_marks();
        QCOMPARE(changed.last().at(0).toInt(), 2);
        QCOMPARE(changed.last().at(1).toInt(), 2);
        QCOMPARE(mark(2), qint64(0));
    }

    // A screen reader reads a row's mark as its description: the tip's text.
    void marks_are_told_to_assistive_technology()
    {
        Shown_list list(Rule_2009_to_2010());
        list.Show({"/p/a_2009", "/p/b_2009"});
        list.record.rows_done = 1;
        list.Show_marks();
        Found_list_model& model = list.model;
        QCOMPARE(model.index(0).data(Qt::AccessibleDescriptionRole).toString(),
                 QString::fromUtf8("Renommé en : a_2010"));
        QVERIFY(model.index(1).data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    }

    // Typing in the list: the quick way over the names' bytes finds what
    // the general way over the decoded paths finds.
    void typed_text_finds_the_rows_the_general_search_finds()
    {
        Shown_list list;
        Found_list_model& model = list.model;
        list.Show(
            {"/photos/a_1", "/photos/b_2", "/photos/B_3", "/photos/c\xff", "/photos/\xc3\xa9t\xc3\xa9", "/photos/b"});
        const QStringList typed = {"/",
                                   "/PH",
                                   "/photos/",
                                   "/photos/b",
                                   "/photos/b_",
                                   "/photos/B_3",
                                   "/photos/c",
                                   "/photos/d",
                                   "/x",
                                   "/photos/a_1x",
                                   QString::fromUtf8("/photos/\xc3\xa9"),
                                   ""};
        const Qt::MatchFlags flag_sets[] = {Qt::MatchStartsWith | Qt::MatchWrap, Qt::MatchStartsWith,
                                            Qt::MatchStartsWith | Qt::MatchCaseSensitive | Qt::MatchWrap};
        for (const QString& text : typed)
            for (const Qt::MatchFlags flags : flag_sets)
                for (int row = 0; row < model.rowCount(); ++row) {
                    const QModelIndex start = model.index(row);
                    QCOMPARE(model.match(start, Qt::DisplayRole, text, 1, flags),
                             model.QAbstractListModel::match(start, Qt::DisplayRole, text, 1, flags));
                }
    }

    void unchanged_name_carries_no_mark()
    {
        Shown_list list(quillot::Rename_rule("2009", "2009"));
        list.record.rows_done = 1;
        list.Show({"/p/a_2009"});
        QVERIFY(!list.model.index(0).data(Qt::DecorationRole).isValid());
    }
};

QTEST_MAIN(Found_list_model_test)
#include "found_list_model_test.moc"
