#include "list/list_reading.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "base/durations.h"
#include "list/lst_line_item.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QtConcurrent>

ZOR_list_reading::ZOR_list_reading(const QString &path, QListWidget *lines, QObject *parent)
    : QObject(parent), file_path(path), file_text(std::make_unique<ZOR_lst_file_text>()), list(lines)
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

// Lines put into the widget belong to it: a reading deleted unfinished
// (with the window) leaves them there.
ZOR_list_reading::~ZOR_list_reading()
{
    shared.cancel();
    watcher.waitForFinished();
    delete_records_made();
}

void ZOR_list_reading::cancel()
{
    if (ended)
        return;
    shared.cancel();
    // The list is as it was at once; a worker still running ends soon and
    // finds the work cancelled.
    take_lines_out();
    if (watcher.isFinished())
        finish(false, QString());
}

void ZOR_list_reading::hand_records_to(QList<ZOR_object *> &list)
{
    // A reading that ended unread holds no records any more.
    if (!ended)
        return;
    if (list.isEmpty())
        list.swap(records);
    else
        list.append(records);
    records.clear();
    records_made = 0;
}

void ZOR_list_reading::delete_records_made()
{
    qDeleteAll(records.begin(), records.begin() + records_made);
    records.clear();
    records_made = 0;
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
    bool all_in = false;
    {
        // The view lays out the whole file's lines at once, instead of
        // hearing of each, which costs it more than the lines themselves.
        const QSignalBlocker quiet_model(list->model());
        int step = 0;
        while (++step % 256 != 0 || slice.elapsed() < slice_ms) {
            if (records_made < count) {
                records[records_made++] = new ZOR_object;
                if (records_made % reading_chunk_lines == 0 || records_made == count)
                    shared.records_ready(records_made);
            } else if (lines_put < count) {
                const auto whole = file_text->long_lines.constFind(lines_put);
                list->addItem(whole == file_text->long_lines.cend() ? LstLineItem::create(file_text->lines.at(lines_put))
                                                                     : LstLineItem::create(*whole));
                ++lines_put;
            } else {
                all_in = true;
                break;
            }
        }
    }
    if (!all_in) {
        emit_progress();
        slices_running = true;
        QTimer::singleShot(0, this, &ZOR_list_reading::make_slice);
        return;
    }
    // Laid out while the file's end is parsed, rather than after. Until
    // their records join, these rows answer no click: the list's rows are
    // its records'.
    if (!lines_laid_out) {
        list->doItemsLayout();
        lines_laid_out = true;
    }
    // Not before every line is parsed and the worker has let go of the
    // file, however the slices ended.
    if (shared.parsed == count && watcher.isFinished()) {
        finish(true, QString());
        return;
    }
    emit_progress();
}

// The lines parsed and those put into the widget, half of the bar each.
void ZOR_list_reading::emit_progress()
{
    const int lines = shared.lines;
    emit progress(lines > 0 ? int((qint64(shared.parsed) + lines_put) * 50 / lines) : -1);
}

// Rows only ever appended after the list's own, so they are the last ones.
// The view may have heard of them (an edit of the list makes it lay out all
// rows), so it lays out what is left.
void ZOR_list_reading::take_lines_out()
{
    if (lines_put == 0)
        return;
    {
        const QSignalBlocker quiet_model(list->model());
        for (; lines_put > 0; --lines_put)
            delete list->takeItem(list->count() - 1);
    }
    list->doItemsLayout();
}

// Only once the worker has finished: it fills the records in and reads the
// file's text.
void ZOR_list_reading::finish(bool read, const QString &error)
{
    ended = true;
    worker_progress->stop();
    if (!read) {
        take_lines_out();
        delete_records_made();
    }
    file_text.reset();
    emit done(read, error);
}
