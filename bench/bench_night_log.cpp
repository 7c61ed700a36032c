// The night log at scale: a year of nights, one of them with 100 000
// events. Prints how long that night takes to open in the window's model
// (its rows counted and the first screen read; target 200 ms), how much the
// file grows per 100 000 events (target 20 MB), how long listing the year's
// nights takes, and when the night's report is ready.

#include "app/log_model.h"
#include "app/night_log_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Keep this a multiple of 10 000: the events are written in whole batches of that size, so another
// count would be overshot by the last batch.
const int busy_night_events = 100000;

// Builds an event from its index alone, so each run writes the same data. The fields cycle with
// different lengths: i = 12345 gives kinds[1], HD 102345, A 123.45, Z 33.45 and airmass 2.45. The
// sidereal time stays within 40000 to 79999 s and the right ascension within 1000 to 80999 s, both
// under a day's 86400.
ZOR_log_event event_at(qint64 utc_ms, int i)
{
    static const QString kinds[] = {ZOR_log_kind::mode, ZOR_log_kind::send_and_point, ZOR_log_kind::get_from,
                                    ZOR_log_kind::level};
    ZOR_log_event event;
    event.utc_ms = utc_ms;
    event.session = QStringLiteral("12345-1797543000000");
    event.lst_sec = 40000 + i % 40000;
    event.kind = kinds[i % 4];
    event.target = QStringLiteral("HD %1").arg(100000 + i % 5000);
    event.ra_sec = 1000 + i % 80000;
    event.decl_arcsec = (i % 300000) - 150000;
    event.a_degrees = (i % 36000) / 100.0;
    event.z_degrees = (i % 9000) / 100.0;
    event.airmass = 1 + (i % 200) / 100.0;
    event.outcome = ZOR_log_outcome::accepted;
    event.details = QStringLiteral("Pointing to HD %1 at A=123.45 Z=45.67 deg").arg(100000 + i % 5000);
    return event;
}

// SQLite's write-ahead log can hold pages not yet in the main file, so both are counted. A log
// that does not exist has size 0 and adds nothing.
qint64 file_bytes(const QString &path)
{
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("night_log.sqlite"));
    // Noon in local time. The busy night's events start an hour later and come every half second,
    // so the last falls about 13 h 53 min after 13:00, still before the next noon.
    const qint64 busy_noon = QDateTime(QDate(2026, 12, 17), QTime(12, 0)).toMSecsSinceEpoch();
    qint64 before_busy = 0;
    qint64 after_busy = 0;
    {
        // The writer lives only in this block, so it is gone before the model is made on the same
        // path.
        const ZOR_log_connection writer(path, ZOR_log_connection::Access::write);
        if (!writer.is_open())
            return 1;
        const QSqlDatabase db = writer.db();
        QString error;
        // A year of ordinary nights: a hundred events each.
        QVector<ZOR_log_event> batch;
        for (int night = 1; night <= 364; ++night) {
            // Nine hours past noon, with the night's hundred events a minute apart from there. The
            // product must be 64-bit: 25 nights are already 2 160 000 000 ms, beyond a 32-bit int.
            const qint64 evening = busy_noon - qint64(night) * 86400000 + 9 * 3600000;
            for (int i = 0; i < 100; ++i)
                batch << event_at(evening + i * 60000, i);
        }
        write_log_events(db, batch, &error);
        // Moves the log's pages into the main file and cuts the log to nothing. Done before both
        // size readings, so that a leftover log does not distort the growth.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        before_busy = file_bytes(path);
        for (int first = 0; first < busy_night_events; first += 10000) {
            batch.clear();
            for (int i = first; i < first + 10000; ++i)
                batch << event_at(busy_noon + 3600000 + qint64(i) * 500, i);
            if (!write_log_events(db, batch, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        after_busy = file_bytes(path);
    }
    // Scales the growth to 100 000 events, a factor of 1 at the present count, in MB of a million
    // bytes.
    const double growth_mb = (after_busy - before_busy) / 1e6 * 100000 / busy_night_events;

    ZOR_log_model model(path);
    QElapsedTimer clock;
    clock.start();
    const QStringList nights = model.nights();
    const double nights_ms = clock.nsecsElapsed() / 1e6;

    // Both spies are attached before show_night(), so a signal that comes early is still recorded.
    QSignalSpy shown(&model, &ZOR_log_model::night_shown);
    QSignalSpy reported(&model, &ZOR_log_model::report_ready);
    clock.restart();
    model.show_night(QStringLiteral("2026-12-17"));
    if (!shown.wait(30000))
        return 1;
    // The first screen of rows, as a view asks for it.
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < ZOR_log_model::column_count; ++column)
            model.index(row, column).data();
    const double open_ms = clock.nsecsElapsed() / 1e6;
    // The report may have arrived while the loop above waited for the night. Waiting for another
    // one would then run to the timeout, so the spy's record is looked at first.
    if (reported.isEmpty() && !reported.wait(60000))
        return 1;
    // The clock has not been restarted, so this counts from the show_night() call and includes the
    // opening time.
    const double report_ms = clock.nsecsElapsed() / 1e6;

    std::printf("a night of %d events open, first screen read   %7.1f ms (target 200 ms)\n", model.rowCount(), open_ms);
    std::printf("file growth per 100 000 events                  %7.1f MB (target 20 MB)\n", growth_mb);
    std::printf("listing %d nights                              %7.2f ms\n", int(nights.size()), nights_ms);
    std::printf("the night's report ready                        %7.1f ms (on a worker)\n", report_ms);
    // The listing and report times are printed for information and do not affect the exit status.
    return open_ms <= 200 && growth_mb <= 20 ? 0 : 1;
}
