/*
 * Drives ZOR_night_log against a real SQLite file in a temporary folder and checks what reached
 * the disk through a second connection, the Reader. A test queues events with log(), has them
 * written with flush() or by ending the log's scope, and only then reads. The wall clock is held
 * at 23:00 on 17 December 2026, so nights and filled-in times are the same on each run. Failures
 * are brought about for real: a cut file, a file in the folder's place, a file size limit, a
 * killed process. The last tests start a separate writer program, since a kill or a second session
 * needs another process.
 */
#include "app/night_log.h"
#include "app/night_log_store.h"
#include "app/night_report.h"
#include "base/durations.h"
#include "base/wall_clock.h"

#include "std_capture.h"
#include "test_files.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <random>
#include <sys/resource.h>

namespace {

// The path is set by the build. The program is run with three arguments: the log file, the number
// of events, and a tag that begins the details of its events.
const char *const writer_program = ZOR_NIGHT_LOG_WRITER;

// A connection of the test's own to a log file, closed with it.
class Reader : public ZOR_log_connection
{
public:
    // Reading is the default. Two tests ask for write access instead, to make a log file and fill
    // it without going through ZOR_night_log.
    explicit Reader(const QString &path, Access access = Access::read) : ZOR_log_connection(path, access) {}
    // The store works in two steps: the ids of a night first, then the rows of those ids.
    QVector<ZOR_log_event> night(const QString &night) const { return log_events(db(), log_event_ids(db(), night)); }
    // Nights come latest first from log_nights and are appended as they come, so the result is in
    // time order only within a night. A test that compares the order must keep its events in one
    // night.
    QVector<ZOR_log_event> all() const
    {
        QVector<ZOR_log_event> events;
        for (const QString &each : log_nights(db()))
            events += log_events(db(), log_event_ids(db(), each));
        return events;
    }
    // SQLite answers with the single row "ok" for a whole file. If the check cannot run, the empty
    // string comes back, so a comparison with "ok" fails in that case too.
    QString integrity() const
    {
        QSqlQuery check(db());
        return check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next() ? check.value(0).toString() : QString();
    }
};

// Days are of December 2026 and times are local, because a night begins at local noon; the tests
// then hold in whatever time zone they run. For example local_ms(17, 23, 0) is 23:00 on the 17th.
qint64 local_ms(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch();
}

// The session and the optional numbers stay unset. A test that needs a certain session has to set
// it itself before writing the event.
ZOR_log_event event_at(qint64 utc_ms, const QString &kind, const QString &details = QString())
{
    ZOR_log_event event;
    event.utc_ms = utc_ms;
    event.kind = kind;
    event.details = details;
    return event;
}

} // namespace

// The night log's file and its writer: what is written reads back; nights
// from noon to noon; a damaged, newer or unwritable file; a writer killed
// midway loses nothing it said was written; two writers at once.
class TestNightLog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and, for a test with data, around
    // each of its rows, so no row sees the file of another.
    void init();
    void cleanup();
    void events_read_back();
    void nights_from_noon_to_noon_data();
    void nights_from_noon_to_noon();
    void search_in_a_night();
    void damaged_file_data();
    void damaged_file();
    void newer_layout_left_alone();
    void unwritable_folder_told_once();
    void journal_bounded_with_a_reader_open();
    void full_disk_kept_and_written_when_space_comes_back();
    void report_of_a_night();
    void unclean_end_logged_data();
    void unclean_end_logged();
    void killed_writer_loses_nothing();
    void two_writers_at_once();

private:
    // The "log" folder does not exist when a test begins. The log makes it on its first write,
    // which is why the tests that put a file there themselves must first make the folder or block
    // it on purpose.
    QString path() const { return dir->filePath(QStringLiteral("log/night_log.sqlite")); }
    std::unique_ptr<QTemporaryDir> dir;
};

void TestNightLog::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    // The clock counts in seconds while events count in milliseconds, hence the division by 1000.
    set_wall_clock([] { return local_ms(17, 23, 0) / 1000.0; });
}

void TestNightLog::cleanup()
{
    // The clock is global to the process, so the fixed one is taken away before the next test sets
    // its own.
    set_wall_clock({});
    // The logs and readers are locals of the tests and are closed by now; only then can the folder
    // go with its files.
    dir.reset();
}

void TestNightLog::events_read_back()
{
    ZOR_night_log log(path());
    QSignalSpy written(&log, &ZOR_night_log::events_written);
    // This event has a value in each field that the comparisons below look at, so a column lost or
    // swapped in writing or reading shows up.
    ZOR_log_event full = event_at(local_ms(17, 22, 10), ZOR_log_kind::send_and_point, QStringLiteral("Ok, «slewing»"));
    full.target = QStringLiteral("Вега");
    full.ra_sec = 67016.3;
    full.decl_arcsec = 139621.0;
    full.a_degrees = 120.5;
    full.z_degrees = 33.25;
    full.airmass = 1.196;
    full.lst_sec = 12345.6;
    full.outcome = ZOR_log_outcome::accepted;
    log.log(full);
    // Left out: filled in by the log (now, the sidereal time in use is none here).
    log.log(ZOR_log_event{0, 0, {}, {}, std::nullopt, ZOR_log_kind::link_down, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("timed out")});
    // Events are queued by log(); the counts and the reader below may be relied on only after
    // this.
    log.flush();
    QCOMPARE(log.written_count(), 2);
    // At least one, not exactly two: both events may go in one batch with one signal, or in two.
    QVERIFY(written.size() >= 1);

    Reader reader(path());
    QVERIFY(reader.is_open());
    // The events at 22:10 and at 23:00, the fixed clock's time, both belong to the night that
    // began at noon on the 17th.
    const QVector<ZOR_log_event> events = reader.night(QStringLiteral("2026-12-17"));
    QCOMPARE(events.size(), 2);
    const ZOR_log_event &back = events.first();
    QCOMPARE(back.utc_ms, full.utc_ms);
    QCOMPARE(back.kind, full.kind);
    QCOMPARE(back.target, full.target);
    QCOMPARE(*back.ra_sec, *full.ra_sec);
    QCOMPARE(*back.decl_arcsec, *full.decl_arcsec);
    QCOMPARE(*back.a_degrees, *full.a_degrees);
    QCOMPARE(*back.z_degrees, *full.z_degrees);
    QCOMPARE(*back.airmass, *full.airmass);
    QCOMPARE(*back.lst_sec, *full.lst_sec);
    QCOMPARE(back.outcome, full.outcome);
    QCOMPARE(back.details, full.details);
    // The test left the session empty in the event; the log stamps its own on what it writes.
    QCOMPARE(back.session, log.session());
    const ZOR_log_event &filled = events.last();
    // The time was passed as 0, which the log takes as "not given" and replaces with the clock's.
    QCOMPARE(filled.utc_ms, local_ms(17, 23, 0));
    // Numbers that were not given come back empty and not as zero, which would be a real
    // coordinate.
    QVERIFY(!filled.ra_sec && !filled.z_degrees && !filled.airmass);
    QCOMPARE(reader.integrity(), QStringLiteral("ok"));
    // The layout number is kept in SQLite's user_version; the log compares it when it opens a
    // file, as the test with a newer layout shows.
    QSqlQuery version(reader.db());
    QVERIFY(version.exec(QStringLiteral("PRAGMA user_version")) && version.next());
    QCOMPARE(version.value(0).toInt(), log_schema_version);
    QSqlQuery journal(reader.db());
    // The write-ahead mode is stored in the file itself, so this second connection sees the mode
    // the log chose.
    QVERIFY(journal.exec(QStringLiteral("PRAGMA journal_mode")) && journal.next());
    QCOMPARE(journal.value(0).toString(), QStringLiteral("wal"));
}

void TestNightLog::nights_from_noon_to_noon_data()
{
    // The rows stand on both sides of the border: 11:59 on the 18th still belongs to the night of
    // the 17th, and 12:00 begins the next one.
    QTest::addColumn<qint64>("utc_ms");
    QTest::addColumn<QString>("night");
    QTest::newRow("evening") << local_ms(17, 21, 0) << "2026-12-17";
    QTest::newRow("after midnight") << local_ms(18, 3, 0) << "2026-12-17";
    QTest::newRow("a minute before noon") << local_ms(18, 11, 59) << "2026-12-17";
    QTest::newRow("noon") << local_ms(18, 12, 0) << "2026-12-18";
}

void TestNightLog::nights_from_noon_to_noon()
{
    QFETCH(qint64, utc_ms);
    QFETCH(QString, night);
    QCOMPARE(night_of(utc_ms), night);
    // A night holds its first moment but not its last: start <= time < start of the next. The
    // "noon" row meets the equal case, being itself the start of 2026-12-18.
    QVERIFY(night_start(night).toMSecsSinceEpoch() <= utc_ms);
    // The day is added to a local date and time, not as 24 hours, so the border stays at noon even
    // where the clocks change.
    QVERIFY(night_start(night).addDays(1).toMSecsSinceEpoch() > utc_ms);
}

// Nights listed latest first; a search keeps a night's events that hold the
// text in any case, Cyrillic too, in order.
void TestNightLog::search_in_a_night()
{
    {
        // There is no flush here: the log writes what is still queued when it is destroyed, and
        // the block ends before the reader opens.
        ZOR_night_log log(path());
        log.log(event_at(local_ms(16, 22, 0), ZOR_log_kind::mode, QStringLiteral("earlier night")));
        // One event an hour from 20:00 to 01:00: the last two fall on the next calendar day but
        // stay in the same night.
        for (int i = 0; i < 6; ++i) {
            ZOR_log_event event = event_at(local_ms(17, 20, 0) + i * 3600000, ZOR_log_kind::send_object, QString());
            // Odd numbers get the Cyrillic name, so a search for it must give the positions 1, 3
            // and 5.
            event.target = i % 2 ? QStringLiteral("Туманность Ориона") : QStringLiteral("M 31");
            log.log(event);
        }
    }
    Reader reader(path());
    const QSqlDatabase db = reader.db();
    QCOMPARE(log_nights(db), (QStringList{"2026-12-17", "2026-12-16"}));
    const QVector<qint64> all = log_event_ids(db, QStringLiteral("2026-12-17"));
    QCOMPARE(all.size(), 6);
    // The search text is in lower case while the stored name has a capital. SQLite's built-in LIKE
    // folds only ASCII letters by default, so a plain LIKE would find nothing here.
    const QVector<qint64> orion = log_event_ids(db, QStringLiteral("2026-12-17"), QStringLiteral("туманность"));
    QCOMPARE(orion, (QVector<qint64>{all.at(1), all.at(3), all.at(5)}));
    // The text may stand anywhere in a field: "m 3" is a part of "M 31", found at the positions 0,
    // 2 and 4.
    QCOMPARE(log_event_ids(db, QStringLiteral("2026-12-17"), QStringLiteral("m 3")).size(), 3);
    QVERIFY(log_event_ids(db, QStringLiteral("2026-12-17"), QStringLiteral("Vega")).isEmpty());
}

void TestNightLog::damaged_file_data()
{
    QTest::addColumn<QByteArray>("contents");
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(17);
    QByteArray noise(20000, '\0');
    for (char &byte : noise)
        byte = char(random());
    QTest::newRow("random bytes") << noise;
    QTest::newRow("a text") << QByteArray("ZOR_Obj_List night log\n");
    // A log cut in the middle: made below from a real one.
    QTest::newRow("truncated") << QByteArray();
}

// Moved aside under a name that says so, a new file begun, told once; the
// events go on being written.
void TestNightLog::damaged_file()
{
    QFETCH(QByteArray, contents);
    // Empty contents mark the "truncated" row, whose file has to be made by a log before it can be
    // cut.
    if (contents.isEmpty()) {
        {
            // The block closes the log before the cut, so its events have left the journal for the
            // main file.
            ZOR_night_log log(path());
            for (int i = 0; i < 2000; ++i)
                log.log(event_at(local_ms(17, 22, 0) + i, ZOR_log_kind::mode, QStringLiteral("event %1").arg(i)));
        }
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A cut only means something if there are several pages to lose; 2000 events are there to
        // bring the file past this size.
        QVERIFY(file.size() > 8192);
        QVERIFY(file.resize(file.size() / 3));
        file.close();
        // A journal left beside the file could give SQLite the missing pages back, and the file
        // would no longer be damaged.
        QFile::remove(path() + QStringLiteral("-wal"));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        write_test_file(*dir, QStringLiteral("log/night_log.sqlite"), contents);
    }
    // A reader, as the window's, leaves the file where it is.
    const auto moved_aside = [this] {
        return QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("night_log.sqlite.damaged-*")});
    };
    {
        // Only the log moves a damaged file. Were a reader to do it, opening the window could pull
        // the file from under a running log.
        const Reader reader(path());
        QVERIFY(moved_aside().isEmpty());
    }
    ZOR_night_log log(path());
    QSignalSpy problems(&log, &ZOR_night_log::problem);
    // Two batches, each with its own flush: the first meets the damage, and the second shows that
    // the message is not repeated and that the new file goes on being used.
    log.log(event_at(local_ms(17, 23, 0), ZOR_log_kind::start));
    log.flush();
    log.log(event_at(local_ms(17, 23, 1), ZOR_log_kind::stop));
    log.flush();
    QCOMPARE(log.written_count(), 2);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().first().toString().startsWith(QStringLiteral("The night log was damaged: it was moved to ")
                                                            + path() + QStringLiteral(".damaged-")),
             qPrintable(problems.first().first().toString()));
    const QStringList aside = moved_aside();
    // The pattern is tied to the end of the name, so a companion file with something after the
    // digits is not counted as a second moved log.
    QCOMPARE(aside.filter(QRegularExpression(QStringLiteral("damaged-\\d{8}T\\d{9}$"))).size(), 1);
    Reader reader(path());
    // The new file starts empty: it holds these two events and nothing carried over from the
    // damaged one.
    QCOMPARE(reader.all().size(), 2);
}

// A file a newer program wrote is not touched: this one does not log, says
// why once, and goes on.
void TestNightLog::newer_layout_left_alone()
{
    {
        // Write access makes the file with the present layout; then only its number is raised. The
        // 7 must stay above log_schema_version, or the file is no longer a newer one.
        Reader newer(path(), ZOR_log_connection::Access::write);
        QSqlQuery set(newer.db());
        QVERIFY(set.exec(QStringLiteral("PRAGMA user_version = 7")));
    }
    // The bytes are taken after the connection above has closed, because closing the last
    // connection brings the journal into the main file and changes it.
    const QByteArray before = [this] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ZOR_night_log log(path());
    QSignalSpy problems(&log, &ZOR_night_log::problem);
    StdCapture capture;
    // The second event and flush check that the refusal is remembered: one problem after two
    // attempts.
    log.log(event_at(local_ms(17, 23, 0), ZOR_log_kind::start));
    log.flush();
    log.log(event_at(local_ms(17, 23, 1), ZOR_log_kind::stop));
    log.flush();
    QCOMPARE(problems.size(), 1);
    QVERIFY(problems.first().first().toString().contains(QStringLiteral("newer version")));
    QVERIFY(capture.err().contains("newer version"));
    QCOMPARE(log.written_count(), 0);
    QFile file(path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: even setting the journal mode or the version would change the header
    // of the file.
    QCOMPARE(file.readAll(), before);
}

// A folder that cannot be made: said once on standard error and to the
// window; the events wait, in order, and go in once the folder exists.
void TestNightLog::unwritable_folder_told_once()
{
    // A file where the folder should be.
    const QString blocker = dir->filePath(QStringLiteral("log"));
    // With a plain file of that name in the way, the folder cannot be made. This also works for a
    // user whom folder permissions would not stop.
    write_test_file(*dir, QStringLiteral("log"), "not a folder");
    ZOR_night_log log(path());
    QSignalSpy problems(&log, &ZOR_night_log::problem);
    QByteArray err;
    {
        StdCapture capture;
        // Each round is a failed write of its own. The events stay queued, so three are waiting at
        // the end, while only the first failure is told.
        for (int i = 0; i < 3; ++i) {
            log.log(event_at(local_ms(17, 23, i), ZOR_log_kind::mode, QString::number(i)));
            log.flush();
        }
        err = capture.err();
    }
    QCOMPARE(problems.size(), 1);
    // One line end means one line on standard error for the three failures.
    QCOMPARE(err.count('\n'), 1);
    QVERIFY(err.startsWith("Cannot write the night log " + path().toLocal8Bit()));
    QCOMPARE(log.written_count(), 0);
    QCOMPARE(log.waiting_count(), 3);

    QVERIFY(QFile::remove(blocker));
    // The flush for this new event writes the whole queue, the three older ones first, which makes
    // four.
    log.log(event_at(local_ms(17, 23, 3), ZOR_log_kind::mode, QStringLiteral("3")));
    log.flush();
    QCOMPARE(log.written_count(), 4);
    Reader reader(path());
    QStringList order;
    for (const ZOR_log_event &event : reader.all())
        order << event.details;
    QCOMPARE(order, (QStringList{"0", "1", "2", "3"}));
}

// A night of 10 000 events, a few at a time, while a reader (the log window)
// keeps its connection and reads between them: the journal stays small.
void TestNightLog::journal_bounded_with_a_reader_open()
{
    ZOR_night_log log(path());
    log.log(event_at(local_ms(17, 20, 0), ZOR_log_kind::start));
    // The file must exist before the reader can open it, so one event is written ahead of the
    // loop.
    log.flush();
    const Reader window(path());
    QVERIFY(window.is_open());
    const QString journal = path() + QStringLiteral("-wal");
    qint64 largest = 0;
    for (int i = 0; i < 10000; ++i) {
        // The events are a second apart, so the last comes less than three hours after 20:00 and
        // all stay in one night.
        ZOR_log_event event = event_at(local_ms(17, 20, 0) + i * 1000, ZOR_log_kind::mode, QStringLiteral("Tracking"));
        event.target = QStringLiteral("Target %1").arg(i % 100);
        event.ra_sec = i;
        event.decl_arcsec = i;
        log.log(event);
        // A few events a batch, as a busy night brings them.
        if (i % 5 != 4)
            continue;
        log.flush();
        // The start event counts too: at i = 4 the loop has logged five events, and the reader
        // must see six, that is i + 2.
        if (i % 50 == 4)
            QCOMPARE(log_events(window.db(), log_event_ids(window.db(), QStringLiteral("2026-12-17"))).size(), i + 2);
        // Measured after each flush, not once at the end, since SQLite can begin the journal again
        // from its start and the size at the end would tell little about the way there.
        largest = std::max(largest, QFileInfo(journal).size());
    }
    qInfo("Largest journal over 10 000 events with a reader open: %lld bytes", largest);
    // SQLite cannot begin the journal again while a reader still holds an old snapshot. If a
    // finished read kept its query open, the journal would grow with the events and pass this 1
    // MiB.
    QVERIFY2(largest < 1024 * 1024, qPrintable(QString::number(largest)));
    QCOMPARE(window.night(QStringLiteral("2026-12-17")).size(), 10001);
}

// The file may grow no more (as on a full disk): told once, the events kept
// in order, and written once it may grow again, though no new event comes.
void TestNightLog::full_disk_kept_and_written_when_space_comes_back()
{
    ZOR_durations shortened;
    // The log's own retry has to come within the test's waiting time, so its interval is made
    // short.
    shortened.log_retry_ms = 50;
    set_durations(shortened);
    // A failed QCOMPARE returns from the function at once; the guard puts the durations back on
    // that path as well.
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    ZOR_night_log log(path());
    QSignalSpy problems(&log, &ZOR_night_log::problem);
    log.log(event_at(local_ms(17, 20, 0), ZOR_log_kind::start));
    log.flush();
    // Opened before the limit is set, so that the journal and the shared memory file are there to
    // be measured below.
    const Reader window(path());
    // The limit holds for single files, so it is set to the largest of the three, and none of them
    // is already beyond it.
    qint64 used = 0;
    for (const char *part : {"", "-wal", "-shm"})
        used = std::max(used, QFileInfo(path() + QLatin1String(part)).size());

    // No file of the process grows past what it has now.
    rlimit before {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process. When it is ignored, the write fails with an error
    // instead, which is what the log has to cope with.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    // Only the soft limit is lowered. With the hard one left alone, the process may raise it again
    // without special rights.
    full.rlim_cur = rlim_t(used);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    QByteArray err;
    {
        StdCapture capture;
        // One flush an event makes many small writes, enough to fill the room that is left and
        // then fail again and again.
        for (int i = 1; i <= 300; ++i) {
            log.log(event_at(local_ms(17, 20, 0) + i * 1000, ZOR_log_kind::mode, QString::number(i)));
            log.flush();
        }
        err = capture.err();
    }
    // Taken while the limit still holds: once it is lifted, a retry may empty the queue before it
    // can be counted.
    const int waiting = log.waiting_count();
    // The limit and the signal handler are put back before the results are judged, so a failed
    // check does not leave the later tests under them.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, handler);
    QVERIFY2(waiting > 0, "the limit must have stopped the writes");
    QCOMPARE(problems.size(), 1);
    QCOMPARE(err.count('\n'), 1);

    // Space is back: written by the log's own retry.
    QTRY_COMPARE_WITH_TIMEOUT(log.waiting_count(), 0, 20000);
    // Read through the connection opened before the trouble, which must see what was written after
    // it.
    QStringList order;
    for (const ZOR_log_event &event : window.night(QStringLiteral("2026-12-17")))
        order << event.details;
    // The first entry is the start event, which has no details.
    QStringList expected{QString()};
    for (int i = 1; i <= 300; ++i)
        expected << QString::number(i);
    QCOMPARE(order, expected);
    QCOMPARE(window.integrity(), QStringLiteral("ok"));
}

void TestNightLog::unclean_end_logged_data()
{
    QTest::addColumn<QString>("last_kind");
    QTest::addColumn<QString>("last_session");
    QTest::addColumn<bool>("unclean");
    // No process has so large an id; this test's own process runs.
    const QString gone = QStringLiteral("999999999-1");
    const QString running = QStringLiteral("%1-1").arg(QCoreApplication::applicationPid());
    // A session begins with the id of its process, which lets the log find out whether that run is
    // still alive. A stop event settles the matter whatever the id.
    QTest::newRow("stopped") << ZOR_log_kind::stop << gone << false;
    QTest::newRow("killed midway") << ZOR_log_kind::mode << gone << true;
    // A missing stop says nothing about a process that still runs: it may be a second copy of the
    // program at work on the same file.
    QTest::newRow("another run still running") << ZOR_log_kind::mode << running << false;
}

// A run that ended without its stop event is told by the next, at its last
// event, and only once.
void TestNightLog::unclean_end_logged()
{
    QFETCH(QString, last_kind);
    QFETCH(QString, last_session);
    QFETCH(bool, unclean);
    {
        // The earlier run is written straight through the store, because a ZOR_night_log would put
        // its own session on the event and add its own checks.
        const Reader setup(path(), ZOR_log_connection::Access::write);
        QVERIFY(setup.is_open());
        ZOR_log_event last = event_at(local_ms(17, 22, 0), last_kind);
        last.session = last_session;
        QString error;
        QVERIFY2(write_log_events(setup.db(), {last}, &error), qPrintable(error));
    }
    // The second run finds the same old session without a stop, but also the unclean end already
    // told for it, and must not tell it again.
    for (int run = 0; run < 2; ++run) {
        ZOR_night_log log(path());
        log.log(event_at(local_ms(17, 23, run), ZOR_log_kind::start));
        // One millisecond after the start, so that the order by time is certain.
        log.log(event_at(local_ms(17, 23, run) + 1, ZOR_log_kind::stop));
        log.flush();
    }
    QStringList kinds;
    // The Reader is gone before the first pass of the loop; the vector it returned by value is
    // what the loop keeps.
    for (const ZOR_log_event &event : Reader(path()).all())
        kinds << event.kind;
    // For the killed run this comes to mode, unclean_end, start, stop, start, stop.
    QStringList expected{last_kind};
    if (unclean)
        expected << ZOR_log_kind::unclean_end;
    expected << "start" << "stop" << "start" << "stop";
    QCOMPARE(kinds, expected);
    if (unclean) {
        // Its time equals that of the last event of the dead run, so it stands right behind it, at
        // index 1, ahead of the new run's start.
        const ZOR_log_event told = Reader(path()).all().at(1);
        QCOMPARE(told.utc_ms, local_ms(17, 22, 0));
        // It is written by the new run but carries the session it tells about, which is also how
        // the next run can know that it was told.
        QCOMPARE(told.session, last_session);
    }
}

// Two targets pointed and tracked, one low; a refused command, the link down
// for five minutes: the sums, from a night written by hand.
void TestNightLog::report_of_a_night()
{
    const qint64 t0 = local_ms(17, 20, 0);
    // Times in the table below are minutes after 20:00; fractions are allowed, as in 50.5.
    const auto at = [t0](double minutes) { return t0 + qint64(minutes * 60000); };
    // In seconds of right ascension: 18 h 36 min 56.3 s is 64800 + 2160 + 56.3. The declination is
    // in arc seconds: 38° 47' 01" is 139621.
    const double vega_ra = 67016.3;
    const double vega_decl = 139621.0;
    const auto command = [&](double minutes, const QString &kind, const QString &target, const QString &outcome,
                             double decl_arcsec) {
        ZOR_log_event event = event_at(at(minutes), kind);
        event.target = target;
        event.outcome = outcome;
        // All commands share one right ascension, so only the declination and the sidereal time
        // decide whether a target is in the zone.
        event.ra_sec = vega_ra;
        event.decl_arcsec = decl_arcsec;
        return event;
    };
    // A mode event keeps the name of the mode in the target field and has no coordinates here; the
    // report must take them from the last accepted command.
    const auto mode = [&](double minutes, const QString &name, double lst_sec) {
        ZOR_log_event event = event_at(at(minutes), ZOR_log_kind::mode);
        event.target = name;
        event.lst_sec = lst_sec;
        return event;
    };
    // Two hours east of the meridian Vega is some 30° from the zenith.
    const double lst_at_5 = vega_ra - 7200;
    // Vega is tracked from minute 5 to the lost link at 45, with the correction at 20 counted in
    // and the refused Deneb at 35 changing nothing: 40 minutes. Low is tracked from 51 to 71: 20
    // minutes.
    const QVector<ZOR_log_event> night = {
        event_at(at(0), ZOR_log_kind::start),
        event_at(at(1), ZOR_log_kind::host),
        command(2, ZOR_log_kind::send_and_point, QStringLiteral("Vega"), ZOR_log_outcome::accepted, vega_decl),
        mode(3, QStringLiteral("Pointing"), lst_at_5 - 120),
        mode(5, QStringLiteral("Tracking"), lst_at_5),
        mode(20, QStringLiteral("Correction"), lst_at_5 + 900),
        command(35, ZOR_log_kind::send_object, QStringLiteral("Deneb"), ZOR_log_outcome::refused, 0),
        event_at(at(45), ZOR_log_kind::link_down),
        event_at(at(50), ZOR_log_kind::link_up),
        command(50.5, ZOR_log_kind::send_and_point, QStringLiteral("Low"), ZOR_log_outcome::accepted, -50 * 3600.0),
        mode(51, QStringLiteral("Tracking"), lst_at_5 + 46 * 60),
        mode(71, QStringLiteral("Stopped"), lst_at_5 + 66 * 60),
        command(80, ZOR_log_kind::send_and_point, QStringLiteral("Vega"), ZOR_log_outcome::accepted, vega_decl),
        command(81, ZOR_log_kind::stopping, QString(), ZOR_log_outcome::failed, 0),
        event_at(at(90), ZOR_log_kind::stop),
    };
    const ZOR_night_report report = night_report(night);
    QCOMPARE(*report.first_ms, at(0));
    QCOMPARE(*report.last_ms, at(90));
    // Deneb only. The stop command at minute 81 failed, and a failure is not counted as a refusal.
    QCOMPARE(report.commands_refused, 1);
    QCOMPARE(report.link_down_seconds, 300.0);
    // A target whose only command was refused gets no row, so Deneb is missing here.
    QCOMPARE(report.targets.size(), 2);
    const ZOR_target_report &vega = report.targets.at(0);
    QCOMPARE(vega.target, QStringLiteral("Vega"));
    // The accepted commands at minutes 2 and 80 join in one row, although Low was pointed between
    // them.
    QCOMPARE(vega.pointings, 2);
    QCOMPARE(*vega.first_pointed_ms, at(2));
    QCOMPARE(vega.tracking_seconds, 40 * 60.0);
    QCOMPARE(vega.tracking_in_zone_seconds, 40 * 60.0);
    const ZOR_target_report &low = report.targets.at(1);
    QCOMPARE(low.pointings, 1);
    QCOMPARE(low.tracking_seconds, 20 * 60.0);
    // Tracking outside the zone still counts as tracking; only the sum for the zone leaves it out.
    QCOMPARE(low.tracking_in_zone_seconds, 0.0);
    // Still tracking when the events end: counted to the last one.
    const ZOR_night_report cut = night_report(night.mid(0, 6));
    QCOMPARE(cut.targets.first().tracking_seconds, 15 * 60.0);
}

// SIGKILL in the middle of a stream: every event the writer said was on
// disk is there, and the file is whole.
void TestNightLog::killed_writer_loses_nothing()
{
    QProcess writer;
    // Far more events than can be written before the kill, so the writer is caught at work.
    writer.start(QString::fromLocal8Bit(writer_program), {path(), QStringLiteral("100000"), QStringLiteral("killed")});
    QVERIFY(writer.waitForStarted());
    QByteArray said;
    // Forty lines show that the stream is under way; the check of the state ends the loop if the
    // writer stops by itself.
    while (said.count('\n') < 40 && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(30000);
        said += writer.readAllStandardOutput();
    }
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished(30000));
    // Lines said between the last read and the kill are promises too, so they are collected before
    // the last number is taken.
    said += writer.readAllStandardOutput();
    const QList<QByteArray> lines = said.trimmed().split('\n');
    // The number of the event follows the first eight characters of a line.
    const int last = lines.last().mid(8).toInt();
    // Numbers start at 0, so forty lines reach at least 39.
    QVERIFY(last >= 39);

    Reader reader(path());
    QVERIFY(reader.is_open());
    QCOMPARE(reader.integrity(), QStringLiteral("ok"));
    // Events past the last one said may be in the file as well: the writer can die between writing
    // and saying so. That is why only the said ones are looked up.
    QSet<QString> present;
    for (const ZOR_log_event &event : reader.all())
        present << event.details;
    for (int i = 0; i <= last; ++i)
        QVERIFY2(present.contains(QStringLiteral("killed %1").arg(i)), qPrintable(QString::number(i)));
}

// Two copies of the program on one file: all the events of both, each once.
void TestNightLog::two_writers_at_once()
{
    const int each = 300;
    QProcess first;
    QProcess second;
    // Both are started before either is waited for, so that their writes overlap.
    first.start(QString::fromLocal8Bit(writer_program), {path(), QString::number(each), QStringLiteral("first")});
    second.start(QString::fromLocal8Bit(writer_program), {path(), QString::number(each), QStringLiteral("second")});
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    Reader reader(path());
    QCOMPARE(reader.integrity(), QStringLiteral("ok"));
    QHash<QString, int> seen;
    // The writer puts its tag in the target field, which groups the sessions by writer.
    QHash<QString, QSet<QString>> sessions;
    for (const ZOR_log_event &event : reader.all()) {
        ++seen[event.details];
        sessions[event.target] << event.session;
    }
    // Counting different details shows that none is missing; the counts of 1 below show that none
    // was written twice.
    QCOMPARE(seen.size(), 2 * each);
    for (const QString &tag : {QStringLiteral("first"), QStringLiteral("second")}) {
        QCOMPARE(sessions.value(tag).size(), 1);
        for (int i = 0; i < each; ++i)
            QCOMPARE(seen.value(QStringLiteral("%1 %2").arg(tag).arg(i)), 1);
    }
    // If both copies had one session, the stop event of one would hide an unclean end of the
    // other.
    QVERIFY(sessions.value(QStringLiteral("first")) != sessions.value(QStringLiteral("second")));
}

// No window is needed, so the test runs with a plain QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestNightLog)
#include "test_night_log.moc"
