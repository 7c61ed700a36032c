/*
 * Reads each sample list with ZOR_list and checks that every line becomes either a comment or an
 * object with coordinates in range. The reader fills the list widget and the shared records side
 * by side, so row i and record i stand for the same line of the file. The test owns the records
 * and deletes them after the list is gone.
 */
#include "astro/zor_object.h"
#include "list/zor_list.h"

#include "main_window_driver.h"
#include "std_capture.h"

#include <QtTest>
#include <QtWidgets>

// The sample lists shipped with the program, read by the program's own reader.
class TestExamples : public QObject
{
    Q_OBJECT

private slots:
    void every_line_an_object_or_a_comment_data();
    void every_line_an_object_or_a_comment();
};

void TestExamples::every_line_an_object_or_a_comment_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"bright_stars.lst", "deep_sky.lst"}) {
        const QString path = QStringLiteral(ZOR_SOURCE_DIR "/examples/") + QLatin1String(name);
        QTest::newRow(name) << path;
    }
}

void TestExamples::every_line_an_object_or_a_comment()
{
    QFETCH(QString, path);
    QList<ZOR_object *> records;
    // Stands outside the inner block, so that messages printed while the list is destroyed are
    // caught as well.
    StdCapture capture;
    {
        ZOR_list list(nullptr, &records);
        QVERIFY(read_and_wait(&list, path));
        const auto *lines = list.findChild<QListWidget *>(QStringLiteral("zor_obj_lst"));
        // The loop pairs rows and records by index, so the counts must agree before it starts.
        QCOMPARE(lines->count(), records.size());
        int objects = 0;
        int unnamed = 0;
        int dated = 0;
        for (int i = 0; i < records.size(); ++i) {
            const QString text = lines->item(i)->text();
            const ZOR_object *record = records.at(i);
            if (text.trimmed().startsWith(QLatin1Char('#'))) {
                QVERIFY2(record->invalid, qPrintable(text));
                continue;
            }
            QVERIFY2(!record->invalid, qPrintable(text));
            ++objects;
            // A full day has 24 * 3600 = 86400 seconds; that value itself would be 0 again and is
            // not allowed.
            QVERIFY2(record->ra_sec >= 0 && record->ra_sec < 86400, qPrintable(text));
            QVERIFY2(std::abs(record->decl_arcsec) <= 90 * 3600, qPrintable(text));
            // Every sample is given for J2000, also where the epoch is written as a date.
            QCOMPARE(record->epoch_str, QStringLiteral("2000.0"));
            // A comparison counts as 1 or 0, so this adds up the lines read without a name.
            unnamed += record->name == QLatin1String("Unknown");
            dated += text.contains(QLatin1String("-Jan-"));
        }
        QVERIFY2(objects >= 25, qPrintable(QString::number(objects)));
        // The layouts without a name and with a date epoch are shown too.
        QVERIFY(unnamed >= 2);
        // The counters start anew for each data row, so each sample file needs exactly one date
        // epoch, at least 25 objects and at least two without a name.
        QCOMPARE(dated, 1);
    }
    qDeleteAll(records);
    QVERIFY2(capture.err().isEmpty(), capture.err().constData());
}

QTEST_MAIN(TestExamples)
#include "test_examples.moc"
