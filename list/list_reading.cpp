#include "list/list_reading.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "base/durations.h"
#include "list/line_text.h"
#include "list/target_list.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtConcurrent>

ZOR_list_reading::ZOR_list_reading(const QString &path, QObject *parent)
    : QObject(parent), file_path(path), file_text(std::make_unique<ZOR_lst_file_text>())
{
    connect(&watcher, &QFutureWatcher<void>::finished, this, &ZOR_list_reading::worker_finished);
    // The parsing, looked at while it runs.
    worker_progress = new QTimer(this);
    connect(worker_progress, &QTimer::timeout, this, &ZOR_list_reading::emit_progress);
    worker_progress->start(100);
    // The workers fill the records in, places included: at the sidereal time
    // of the reading's start.
    file_text->sidereal_sec = local_sidereal_time;
    ZOR_lst_file_text *text = file_text.get();
    watcher.setFuture(QtConcurrent::run([this, text] {
        read_lst_file(
            file_path, *text, shared,
            [this] { QMetaObject::invokeMethod(this, [this] { lines_ready(); }, Qt::QueuedConnection); },
            [this] { QMetaObject::invokeMethod(this, [this] { chunk_parsed(); }, Qt::QueuedConnection); });
    }));
}

ZOR_list_reading::~ZOR_list_reading()
{
    shared.cancel();
    watcher.waitForFinished();
    delete_made();
}

void ZOR_list_reading::cancel()
{
    if (ended)
        return;
    // A worker still running ends soon and finds the work cancelled.
    shared.cancel();
    if (watcher.isFinished())
        finish(false, QString());
}

void ZOR_list_reading::hand_to(ZOR_target_list &list)
{
    // A reading that ended unread holds nothing any more.
    if (!ended)
        return;
    list.append_file(records, lines);
    records_made = lines_made = 0;
}

void ZOR_list_reading::delete_made()
{
    qDeleteAll(records.begin(), records.begin() + records_made);
    records.clear();
    records_made = 0;
    for (int i = 0; i < lines_made; ++i)
        ZOR_line_text::release(lines.at(i));
    lines.clear();
    lines_made = 0;
}

void ZOR_list_reading::lines_ready()
{
    lines_known = true;
    // A list keeps pointers side by side in one array, which the reservation
    // keeps in place: the parsing threads take their records from there
    // while this thread fills it.
    const int count = file_text->lines.size();
    records.reserve(count);
    for (int i = 0; i < count; ++i)
        records.append(nullptr);
    lines.resize(count);
    if (count > 0)
        file_text->records = &records[0];
    if (!slices_running)
        make_slice();
}

// Told of every chunk: the bar moves on, and a thread that sleeps through the
// whole parsing can take longer to wake at its end than one that often
// does, on a virtual machine most of all.
void ZOR_list_reading::chunk_parsed()
{
    if (!ended && !slices_running)
        make_slice();
}

void ZOR_list_reading::worker_finished()
{
    worker_progress->stop();
    if (ended)
        return;
    if (shared.cancelled) {
        finish(false, QString());
        return;
    }
    if (!file_text->read) {
        finish(false, file_text->error);
        return;
    }
    if (!slices_running)
        make_slice();
}

// The records first, as the worker fills them in, then the lines, then the
// wait for the parsing's end and the worker's.
void ZOR_list_reading::make_slice()
{
    slices_running = false;
    // Once cancelled, the records are deleted when the worker has finished.
    if (ended || !lines_known || shared.cancelled)
        return;
    const int count = file_text->lines.size();
    // The window's thread works for a slice of time, then lets the event
    // loop run.
    const int slice_ms = durations().reading_slice_ms;
    QElapsedTimer slice;
    slice.start();
    bool all_made = false;
    int step = 0;
    while (++step % 256 != 0 || slice.elapsed() < slice_ms) {
        if (records_made < count) {
            records[records_made++] = new ZOR_object;
            if (records_made % reading_chunk_lines == 0 || records_made == count)
                shared.records_ready(records_made);
        } else if (lines_made < count) {
            // A line too long to be shown whole was copied whole by the
            // worker: the list shares that copy.
            const auto whole = file_text->long_lines.constFind(lines_made);
            lines[lines_made] = whole == file_text->long_lines.cend() ? ZOR_line_text::make(file_text->lines.at(lines_made))
                                                                      : ZOR_line_text::make(*whole);
            ++lines_made;
        } else {
            all_made = true;
            break;
        }
    }
    if (!all_made) {
        emit_progress();
        slices_running = true;
        QTimer::singleShot(0, this, &ZOR_list_reading::make_slice);
        return;
    }
    // Not before every line is parsed and the worker has let go of the
    // file, however the slices ended.
    if (shared.parsed == count && watcher.isFinished()) {
        finish(true, QString());
        return;
    }
    emit_progress();
}

void ZOR_list_reading::emit_progress()
{
    emit progress(reading_percent(shared, lines_made));
}

// Only once the worker has finished: it fills the records in and reads the
// file's text.
void ZOR_list_reading::finish(bool read, const QString &error)
{
    ended = true;
    worker_progress->stop();
    if (!read)
        delete_made();
    file_text.reset();
    emit done(read, error);
}
