#include "unix/widgets/Found_list_model.h"
#include "unix/widgets/Text_bytes.h"

#include "rename_core/texts/io_error.h"

#include <QIcon>
#include <QSignalSpy>
#include <QTest>

namespace {

// The record of a run that replaces "2009" with "2010".
quillot::Run_record Record_2009_to_2010()
{
    quillot::Run_record record;
    record.rule = quillot::Rename_rule("2009", "2010");
    return record;
}

void Show_paths(Found_list_model& model, std::initializer_list<const char*> paths)
{
    for (const char* path : paths)
        model.Append(path);
    model.Publish();
}

}  // namespace

class Found_list_model_test : public QObject {
    Q_OBJECT

private slots:
    void keeps_exact_bytes_and_decodes_only_for_display()
    {
        quillot::Run_record record;
        Found_list_model model(record);
        const std::string path = "/photos/\xff\xfe_2009.jpg";
        model.Append(path);
        model.Publish();
        QCOMPARE(model.Item(0), path);
        QCOMPARE(model.index(0).data().toString(), Text_of(path));
    }

    void first_row_shows_at_once_and_the_rest_on_publish()
    {
        quillot::Run_record record;
        Found_list_model model(record);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.Append("/a/1");
        model.Publish_if_due();
        QCOMPARE(model.rowCount(), 1);
        for (int row = 2; row <= 1000; ++row)
            model.Append("/a/" + std::to_string(row));
        QCOMPARE(model.Count(), 1000U);
        model.Publish();
        QCOMPARE(model.rowCount(), 1000);
        QCOMPARE(model.index(999).data().toString(), QString("/a/1000"));
        model.Publish();
        QVERIFY2(inserted.count() <= 2, "one insertion a batch, none when nothing is new");
    }

    void clear_empties_view_and_list()
    {
        quillot::Run_record record;
        Found_list_model model(record);
        model.Append("/a/1");
        model.Publish();
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.Clear();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.Count(), 0U);
        QVERIFY(!model.index(0).data().isValid());
    }

    // Rows the record has reached carry the renamed mark and tell their new
    // name; their text stays the old path. The failed row carries the error
    // mark; rows the record leaves again (undo) lose their mark.
    void marks_and_tips_follow_the_record()
    {
        quillot::Run_record record = Record_2009_to_2010();
        Found_list_model model(record);
        Show_paths(model, {"/p/a_2009", "/p/b_2009", "/p/c_2009", "/p/d_2009"});
        QSignalSpy changed(&model, &Found_list_model::Marks_changed);
        auto mark = [&](int row) { return model.index(row).data(Qt::DecorationRole); };
        auto tip = [&](int row) { return model.index(row).data(Qt::ToolTipRole).toString(); };

        record.rows_done = 2;
        model.Show_rows_done();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toInt(), 0);
        QCOMPARE(changed.last().at(1).toInt(), 1);
        QVERIFY(mark(0).isValid() && mark(1).isValid());
        QVERIFY(!mark(2).isValid());
        QCOMPARE(tip(1), QString::fromUtf8("Renommé en : b_2010"));
        QVERIFY(tip(2).isEmpty());
        QCOMPARE(model.index(1).data().toString(), QString("/p/b_2009"));

        model.Set_failed_row(2);
        QVERIFY(mark(2).isValid());
        QVERIFY(mark(2).value<QIcon>().cacheKey() != mark(1).value<QIcon>().cacheKey());
        QCOMPARE(tip(2), QString::fromUtf8("Pas renommé en : c_2010"));

        record.rows_done = 1;
        model.Show_rows_done();
        QCOMPARE(changed.last().at(0).toInt(), 1);
        QVERIFY(!mark(1).isValid());
        QVERIFY(mark(0).isValid());
    }

    // A row an undo could not give back carries the error mark and tells
    // why; the rows repainted reach it, and reach it again when a retry
    // gives it back.
    void rows_an_undo_skipped_carry_a_cross_and_the_reason()
    {
        quillot::Run_record record = Record_2009_to_2010();
        record.rows_done = 4;
        Found_list_model model(record);
        Show_paths(model, {"/p/a_2009", "/p/b_2009", "/p/c_2009", "/p/d_2009"});
        model.Show_rows_done();
        QSignalSpy changed(&model, &Found_list_model::Marks_changed);
        auto mark = [&](int row) { return model.index(row).data(Qt::DecorationRole).value<QIcon>().cacheKey(); };
        const qint64 tick = mark(0);

        record.rows_done = 0;
        record.undo_failures = {{2, quillot::io_code::already_exists}};
        model.Show_rows_done();
        QCOMPARE(changed.last().at(0).toInt(), 0);
        QCOMPARE(changed.last().at(1).toInt(), 3);
        QVERIFY(mark(2) != 0 && mark(2) != tick);
        QCOMPARE(model.index(2).data(Qt::ToolTipRole).toString(),
                 QString::fromUtf8("Pas remis à son ancien nom : Erreur E/S 183"));
        QCOMPARE(mark(1), qint64(0));

        record.undo_failures.clear();
        model.Show_rows_done();
        QCOMPARE(changed.last().at(0).toInt(), 2);
        QCOMPARE(changed.last().at(1).toInt(), 2);
        QCOMPARE(mark(2), qint64(0));
    }

    // A screen reader reads a row's mark as its description: the tip's text.
    void marks_are_told_to_assistive_technology()
    {
        quillot::Run_record record = Record_2009_to_2010();
        Found_list_model model(record);
        Show_paths(model, {"/p/a_2009", "/p/b_2009"});
        record.rows_done = 1;
        model.Show_rows_done();
        QCOMPARE(model.index(0).data(Qt::AccessibleDescriptionRole).toString(),
                 QString::fromUtf8("Renommé en : a_2010"));
        QVERIFY(model.index(1).data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    }

    // Typing in the list: the quick way over the names' bytes finds what
    // the general way over the decoded paths finds.
    void typed_text_finds_the_rows_the_general_search_finds()
    {
        quillot::Run_record record;
        Found_list_model model(record);
        Show_paths(model, {"/photos/a_1", "/photos/b_2", "/photos/B_3", "/photos/c\xff", "/photos/\xc3\xa9t\xc3\xa9",
                           "/photos/b"});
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
        quillot::Run_record record;
        record.rule = quillot::Rename_rule("2009", "2009");
        record.rows_done = 1;
        Found_list_model model(record);
        model.Append("/p/a_2009");
        model.Publish();
        QVERIFY(!model.index(0).data(Qt::DecorationRole).isValid());
    }
};

QTEST_MAIN(Found_list_model_test)
#include "found_list_model_test.moc"
