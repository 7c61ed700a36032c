/*
 * Writes the target list to files on a worker thread while the list stays usable. start() queues a
 * save whose worker waits until its snapshot is complete; the snapshot is copied from the list in
 * timed slices on the list's own thread. settle() takes the remaining rows at once and releases
 * the worker, and must run before the list changes, before another save starts and before anything
 * waits for a worker. Ended saves are then reported in the order asked.
 */
#include "list/list_save.h"

#include "base/durations.h"
#include "base/returned_memory.h"
#include "list/line_text.h"
#include "list/save_place.h"
#include "list/target_list.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTextCodec>
#include <QThreadPool>
#include <QtConcurrent>

#include <limits>

namespace {

// One writer: files are written one after another, in the order asked for.
QThreadPool &save_queue()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}

} // namespace

ZOR_list_save::ZOR_list_save(const QString &path, int rows, int edits, int number)
    : path(path), edits_then(edits), number(number), snapshot(rows)
{
}

std::shared_ptr<ZOR_list_save> ZOR_list_save::ask(const QString &path, int rows, int edits, int number)
{
    auto save = std::make_shared<ZOR_list_save>(path, rows, edits, number);
    // The worker's copy of the shared pointer keeps the save alive until the file is written,
    // whoever else drops it.
    save->writing = QtConcurrent::run(&save_queue(), [save] {
        {
            std::unique_lock<std::mutex> lock(save->snapshot_mutex);
            // The condition also covers a release that came before the worker began to wait, and
            // wake-ups without a notice.
            save->snapshot_taken.wait(lock, [&save] { return save->released; });
        }
        mark_worker_heap();
        return save_bytes(save->path, QTextCodec::codecForLocale()->fromUnicode(save->snapshot.text()), &save->failure);
    });
    // A snapshot complete from the start gets no slice, so without this call its worker would wait
    // for ever.
    save->rows_added();
    return save;
}

void ZOR_list_save::rows_added()
{
    if (!snapshot.complete())
        return;
    {
        // Setting the flag under the mutex keeps the notice from falling between the worker's test
        // and its sleep, where it would be lost.
        const std::lock_guard<std::mutex> lock(snapshot_mutex);
        released = true;
    }
    snapshot_taken.notify_one();
}

// The product is taken in 64 bits, since rows * 64 overflows an int from about 33.5 million rows
// on. A million rows reserve 64 million bytes.
ZOR_lines_snapshot::ZOR_lines_snapshot(int rows) : wanted(rows)
{
    lines.reserve(rows);
    // Room for lines a little longer than a catalogue's, reserved but not
    // touched: growing the buffer of a million lines copies tens of megabytes
    // in one step, far longer than a slice.
    latin1.reserve(int(qMin<qint64>(qint64(rows) * 64, std::numeric_limits<int>::max() / 2)));
}

void ZOR_lines_snapshot::add(const ZOR_line_text *line)
{
    if (const char *characters = line->latin1_characters()) {
        lines.append({int(latin1.size()), line->size()});
        latin1.append(characters, line->size());
        return;
    }
    // Length -1 marks a line kept in others, with start as its index there. Lines of 3 Latin-1,
    // some other and 4 Latin-1 characters are recorded as {0, 3}, {0, -1}, {3, 4}.
    lines.append({int(others.size()), -1});
    others.append(line->text());
}

QString ZOR_lines_snapshot::text() const
{
    QString text;
    // Counts one character per Latin-1 byte and a newline per line; lines from others are not
    // counted and may make the string grow.
    text.reserve(latin1.size() + lines.size());
    for (const Line &line : lines) {
        if (line.length >= 0)
            text += QLatin1String(latin1.constData() + line.start, line.length);
        else
            text += others.at(line.start);
        text += QLatin1Char('\n');
    }
    return text;
}

void take_snapshot_rows(const ZOR_target_list &list, ZOR_lines_snapshot &snapshot, int slice_ms)
{
    QElapsedTimer slice;
    slice.start();
    // The next row is the snapshot's own count, so a later slice resumes where this one stopped,
    // provided the list has not changed between. The clock is read once in 1024 rows; a negative
    // slice_ms means no time limit.
    for (int step = 1; !snapshot.complete(); ++step) {
        snapshot.add(list.line(snapshot.count()));
        if (slice_ms >= 0 && step % 1024 == 0 && slice.elapsed() >= slice_ms)
            return;
    }
}

ZOR_list_saving::ZOR_list_saving(const ZOR_target_list *list, QObject *parent) : QObject(parent), list(list)
{
    slices.setSingleShot(true);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &ZOR_list_saving::take_slice);
    // These signals come before the change, so the remaining rows are still copied as they were
    // when the save was asked for.
    connect(list, &ZOR_target_list::rows_about_to_be_inserted, this, &ZOR_list_saving::settle);
    connect(list, &ZOR_target_list::rows_about_to_be_removed, this, &ZOR_list_saving::settle);
    connect(list, &ZOR_target_list::about_to_be_reset, this, &ZOR_list_saving::settle);
}

ZOR_list_saving::~ZOR_list_saving()
{
    // Settling comes first: a worker still waiting for its snapshot would never finish, and the
    // wait below would hang.
    settle();
    for (const std::shared_ptr<ZOR_list_save> &save : qAsConst(saves))
        save->future().waitForFinished();
}

int ZOR_list_saving::start(const QString &path)
{
    // The snapshot of a million lines takes longer than a pause may last
    // (most of it spent on fresh memory), so it is taken in slices; another
    // save meanwhile first completes it.
    settle();
    const std::shared_ptr<ZOR_list_save> save = ZOR_list_save::ask(path, list->count(), list->edits(), ++asked);
    saves.append(save);
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, &ZOR_list_saving::tell_written);
    connect(watcher, &QFutureWatcher<bool>::finished, watcher, &QObject::deleteLater);
    // Set after the connections, so that a save that ends at once is still heard.
    watcher->setFuture(save->future());
    if (!save->snapshot.complete()) {
        // A plain pointer is enough: saves holds the object until it is written, which cannot
        // happen before settle() releases the worker and clears this pointer.
        snapshot_under_way = save.get();
        slices.start();
    }
    return save->number;
}

void ZOR_list_saving::take_slice()
{
    if (!snapshot_under_way)
        return;
    take_snapshot_rows(*list, snapshot_under_way->snapshot, durations().reading_slice_ms);
    // With no rows left to take, settle() just releases the worker and clears the pointer.
    if (snapshot_under_way->snapshot.complete())
        settle();
    else
        slices.start();
}

void ZOR_list_saving::settle()
{
    if (!snapshot_under_way)
        return;
    take_snapshot_rows(*list, snapshot_under_way->snapshot, -1);
    snapshot_under_way->rows_added();
    snapshot_under_way = nullptr;
}

void ZOR_list_saving::finish()
{
    settle();
    for (const std::shared_ptr<ZOR_list_save> &save : qAsConst(saves))
        save->future().waitForFinished();
    // Reports the saves now rather than from the event loop; the watchers' later signals find them
    // already taken from the list.
    tell_written();
}

// In the order the saves were asked for, whichever worker's end is heard first.
void ZOR_list_saving::tell_written()
{
    while (!saves.isEmpty() && saves.first()->written()) {
        // Taken out before the signal, so that a slot that starts or finishes saves cannot have
        // this one reported twice.
        const std::shared_ptr<ZOR_list_save> save = saves.takeFirst();
        emit ended(save->number, save->path, save->edits_then, save->succeeded(), save->reason());
    }
}
