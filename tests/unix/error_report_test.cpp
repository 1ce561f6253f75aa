// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Error_report.h"
#include "support/box_answerer.h"
#include "unix/widgets/Application_title.h"

#include <QTest>

#include <stdexcept>

class Error_report_test : public QObject {
    Q_OBJECT

private slots:
    // Per the exception test below, the critical box's caption is the application's name.
    void initTestCase() { QApplication::setApplicationName("Project_quillot"); }

    void title_comes_from_executable_name_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // As the rows show, the title is the file name up to its first dot, its first letter as
        // given and the rest lower-cased. So "./QUILLOT.Release.bin" gives "Quillot", and
        // "quillot" stays "quillot".
        QTest::newRow("program") << "/usr/bin/Project_quillot"
                                 << "Project_quillot";
        QTest::newRow("capitals and dots") << "./QUILLOT.Release.bin"
                                           << "Quillot";
        QTest::newRow("first letter kept") << "quillot"
                                           << "quillot";
    }

    void title_comes_from_executable_name()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(Application_title(path), title);
    }

    void exception_leaving_handler_is_reported_and_program_goes_on()
    {
        Box_answerer seen;
        // Report_errors runs the lambda and catches what it throws, so the test goes on. The box
        // shows the message with a full stop added.
        Report_errors([] { throw std::runtime_error("Disque plein"); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QString("Disque plein."));
        QCOMPARE(seen.caption, QString("Project_quillot"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(Error_report_test)
#include "error_report_test.moc"
