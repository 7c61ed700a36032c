#include "list/list_reading.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "list/lst_line_item.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtConcurrent>

#include <utility>

namespace {

// The window's thread works for this long at a time, then lets the event
// loop run.
const int slice_ms = 15;

} // namespace

ZOR_list_reading::ZOR_list_reading(const QString &path, QObject *parent)
    : QObject(parent), file_path(path), file_text(std::make_shared<ZOR_lst_file_text>())
{
    connect(&watcher, &QFutureWatcher<void>::finished, this, &ZOR_list_reading::worker_finished);
    // The worker's parsing, looked at while it runs: half of the bar.
    worker_progress = new QTimer(this);
    connect(worker_progress, &QTimer::timeout, this, [this] {
        const int lines = shared.lines;
        emit progress(lines > 0 ? int((qint64(shared.parsed) + items.size()) * 50 / lines) : -1);
    });
    worker_progress->start(100);
    // The workers work out the targets' places, so that making the records
    // here costs little.
    file_text->sidereal_sec = local_sidereal_time;
    std::shared_ptr<ZOR_lst_file_text> text = file_text;
    watcher.setFuture(QtConcurrent::run([this, text] {
        read_lst_file(file_path, *text, shared,
                      [this] { QMetaObject::invokeMethod(this, "lines_ready", Qt::QueuedConnection); });
    }));
}

ZOR_list_reading::~ZOR_list_reading()
{
    shared.cancelled = true;
    watcher.waitForFinished();
    qDeleteAll(items);
    qDeleteAll(records);
}

void ZOR_list_reading::cancel()
{
    if (ended)
        return;
    shared.cancelled = true;
    // A worker still running ends soon and finds the work cancelled.
    if (watcher.isFinished())
        finish(false, QString());
}

QVector<QListWidgetItem *> ZOR_list_reading::take_items()
{
    return std::exchange(items, {});
}

QVector<ZOR_object *> ZOR_list_reading::take_records()
{
    return std::exchange(records, {});
}

void ZOR_list_reading::lines_ready()
{
    lines_known = true;
    items.reserve(file_text->lines.size());
    if (!slices_running)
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
    lines_known = true;
    records.reserve(file_text->lines.size());
    if (!slices_running)
        make_slice();
}

// The lines while the worker parses, the records once it has finished.
void ZOR_list_reading::make_slice()
{
    slices_running = false;
    if (ended || !lines_known)
        return;
    if (shared.cancelled) {
        finish(false, QString());
        return;
    }
    const bool parsed = watcher.isFinished();
    const int count = file_text->lines.size();
    QElapsedTimer slice;
    slice.start();
    int step = 0;
    while (++step % 256 != 0 || slice.elapsed() < slice_ms) {
        if (items.size() < count) {
            items << LstLineItem::create(file_text->lines.at(items.size()));
        } else if (parsed && records.size() < count) {
            auto *record = new ZOR_object;
            ZOR_read_line &line = file_text->entries[records.size()];
            if (line.entry.target) {
                record->set_parsed_object(std::move(line.entry.name), std::move(line.entry.ra),
                                          std::move(line.entry.dec), std::move(line.entry.epoch), line.ra_sec,
                                          line.decl_arcsec, line.place);
                record->invalid = false;
            }
            records << record;
        } else {
            break;
        }
    }
    if (parsed && records.size() == count) {
        finish(true, QString());
        return;
    }
    emit progress(count > 0 ? int((qint64(items.size()) + records.size()) * 50 / count) : 0);
    // Once the lines are made, the rest waits for the worker.
    if (items.size() < count || parsed) {
        slices_running = true;
        QTimer::singleShot(0, this, &ZOR_list_reading::make_slice);
    }
}

void ZOR_list_reading::finish(bool read, const QString &error)
{
    ended = true;
    worker_progress->stop();
    file_text.reset();
    if (!read) {
        qDeleteAll(items);
        qDeleteAll(records);
        items.clear();
        records.clear();
    }
    emit done(read, error);
}
