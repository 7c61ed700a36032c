#include "list/lst_file_reading.h"

#include <QtTest>

#include <chrono>
#include <future>
#include <limits>

class TestLstFileReading : public QObject
{
    Q_OBJECT

private slots:
    void parsing_thread_waits_for_records_data();
    void parsing_thread_waits_for_records();
    void percent_from_the_first_byte_data();
    void percent_from_the_first_byte();
};

void TestLstFileReading::percent_from_the_first_byte_data()
{
    QTest::addColumn<qint64>("bytes_read");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("parsed");
    QTest::addColumn<int>("made");
    QTest::addColumn<int>("percent");
    // A file of 1000 bytes and, once split, 200 lines.
    QTest::newRow("opened") << qint64(0) << 0 << 0 << 0 << 0;
    QTest::newRow("half of the bytes read, no line parsed") << qint64(500) << 0 << 0 << 0 << 10;
    QTest::newRow("read, not yet split") << qint64(1000) << 0 << 0 << 0 << 20;
    QTest::newRow("split, none parsed") << qint64(1000) << 200 << 0 << 0 << 20;
    QTest::newRow("all parsed, none made") << qint64(1000) << 200 << 200 << 0 << 60;
    QTest::newRow("half parsed, half of those made") << qint64(1000) << 200 << 100 << 50 << 50;
    QTest::newRow("all made") << qint64(1000) << 200 << 200 << 200 << 100;
}

// The bar moves from the first bytes on and never goes back.
void TestLstFileReading::percent_from_the_first_byte()
{
    QFETCH(qint64, bytes_read);
    QFETCH(int, lines);
    QFETCH(int, parsed);
    QFETCH(int, made);
    QFETCH(int, percent);
    ZOR_reading_progress progress;
    progress.file_bytes = 1000;
    progress.bytes_read = bytes_read;
    progress.lines = lines;
    progress.parsed = parsed;
    QCOMPARE(reading_percent(progress, made), percent);
}

void TestLstFileReading::parsing_thread_waits_for_records_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("records made") << false;
    QTest::newRow("reading cancelled") << true;
}

// A parsing thread ahead of the records sleeps until the asking thread has
// made them, or has cancelled the reading.
void TestLstFileReading::parsing_thread_waits_for_records()
{
    QFETCH(bool, cancelled);
    ZOR_reading_progress progress;
    progress.records_ready(reading_chunk_lines);
    QVERIFY(progress.wait_for_records(reading_chunk_lines));

    std::future<bool> parsing = std::async(std::launch::async, [&] {
        return progress.wait_for_records(2 * reading_chunk_lines);
    });
    // Should either wake-up be lost, the other still frees the thread, which
    // the future waits for when the test fails.
    const auto release = qScopeGuard([&] {
        progress.records_ready(std::numeric_limits<int>::max());
        progress.cancel();
    });
    // Blocked, not returning while the records are missing.
    QCOMPARE(int(parsing.wait_for(std::chrono::milliseconds(50))), int(std::future_status::timeout));
    if (cancelled)
        progress.cancel();
    else
        progress.records_ready(2 * reading_chunk_lines);
    QCOMPARE(int(parsing.wait_for(std::chrono::seconds(20))), int(std::future_status::ready));
    QCOMPARE(parsing.get(), !cancelled);
}

QTEST_GUILESS_MAIN(TestLstFileReading)

#include "test_lst_file_reading.moc"
