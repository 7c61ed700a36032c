/*
 * Queues events on the window's thread and writes them in batches on one worker. log() adds to
 * pending; start_writing moves pending to writing and starts a job; writing_done counts the batch
 * or puts it back, then starts the next. Only one job runs at a time, and only the window's thread
 * touches the queues and flags.
 */
#include "app/night_log.h"

#include "astro/angles.h"
#include "base/diagnostics.h"
#include "base/durations.h"
#include "base/wall_clock.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QtConcurrent>

#include <cmath>

// The process id comes first in the session, as in "4321-1700000000000"; unclean_end_of_last_run
// reads it back to see whether that process still runs.
ZOR_night_log::ZOR_night_log(const QString &path, QObject *parent)
    : QObject(parent), file_path(path),
      session_id(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(qint64(wall_clock_now() * 1000)))
{
    writer.setMaxThreadCount(1);
    connect(&watcher, &QFutureWatcher<Result>::finished, this, &ZOR_night_log::writing_done);
    retry.setSingleShot(true);
    connect(&retry, &QTimer::timeout, this, &ZOR_night_log::start_writing);
}

ZOR_night_log::~ZOR_night_log()
{
    // A running job uses this object, so it must end before the members go.
    flush();
}

QString ZOR_night_log::default_path()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/night_log.sqlite");
}

void ZOR_night_log::log(ZOR_log_event event)
{
    if (file_path.isEmpty() || refused)
        return;
    // A time of 0 means that the caller gave none.
    if (event.utc_ms == 0)
        event.utc_ms = qint64(std::floor(wall_clock_now() * 1000));
    if (event.night.isEmpty())
        event.night = night_of(event.utc_ms);
    event.session = session_id;
    // A negative sidereal time counts as not known and is not stored.
    if (!event.lst_sec && local_sidereal_time >= 0)
        event.lst_sec = local_sidereal_time;
    pending << event;
    start_writing();
}

void ZOR_night_log::start_writing()
{
    if (job_running || pending.isEmpty() || refused)
        return;
    job_running = true;
    // writing is empty here. The batch stays in it until the job ends, so a failure can put it
    // back.
    writing.swap(pending);
    pending.clear();
    watcher.setFuture(QtConcurrent::run(&writer, [this, batch = writing, check = !checked] {
        return write_batch(batch, check);
    }));
}

ZOR_night_log::Result ZOR_night_log::write_batch(const QVector<ZOR_log_event> &batch, bool check_pages) const
{
    const ZOR_log_connection connection(
        file_path, check_pages ? ZOR_log_connection::Access::write_checked : ZOR_log_connection::Access::write);
    Result result;
    result.moved_to = connection.opening().moved_to;
    result.newer = connection.opening().newer;
    result.error = connection.opening().error;
    if (connection.is_open()) {
        result.checked = true;
        QVector<ZOR_log_event> events = batch;
        // The first batch of a run tells how the one before it ended.
        if (check_pages)
            if (const std::optional<ZOR_log_event> unclean = unclean_end_of_last_run(connection.db(), session_id))
                events.prepend(*unclean);
        // An unclean end put in front is not in writing, so written_count leaves it out.
        result.written = write_log_events(connection.db(), events, &result.error);
    }
    return result;
}

void ZOR_night_log::writing_done()
{
    // flush() may have taken this job's end already.
    if (!job_running || !watcher.future().isFinished())
        return;
    job_running = false;
    const Result result = watcher.result();
    watcher.setFuture(QFuture<Result>());
    checked = checked || result.checked;
    if (!result.moved_to.isEmpty())
        emit problem(tr("The night log was damaged: it was moved to %1 and a new one begun").arg(result.moved_to));
    if (result.written) {
        written += writing.size();
        writing.clear();
        told = false;
        emit events_written(written);
    } else {
        // Kept, in order, for the next try.
        writing += pending;
        // With 1 and 2 failed and 3 logged meanwhile, pending is now 1, 2, 3.
        pending.swap(writing);
        writing.clear();
        refused = result.newer;
        if (!refused)
            retry.start(durations().log_retry_ms);
        if (!told) {
            told = true;
            const QString message = tr("Cannot write the night log %1: %2").arg(file_path, result.error);
            write_err_line(message);
            emit problem(message);
        }
        // Starting again at once would repeat the failure without pause and keep flush() from
        // ending.
        return;
    }
    start_writing();
}

void ZOR_night_log::flush()
{
    start_writing();
    // A failed write keeps its events and starts no other: the loop ends.
    while (job_running) {
        // Waiting does not deliver the finished signal, so the job's end is handled by a direct
        // call.
        watcher.waitForFinished();
        writing_done();
    }
}
