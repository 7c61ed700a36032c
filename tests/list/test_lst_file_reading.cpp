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
};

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
