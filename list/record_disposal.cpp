#include "list/record_disposal.h"

#include "astro/zor_object.h"
#include "base/block_arena.h"
#include "base/returned_memory.h"
#include "list/line_text.h"

#include <QElapsedTimer>
#include <QtConcurrent>

namespace {

// Deleted between two looks at the clock: well under a millisecond.
constexpr int deleted_per_look = 2048;

} // namespace

ZOR_record_disposal::ZOR_record_disposal(QObject *parent) : QObject(parent)
{
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &ZOR_record_disposal::next_slice);
    connect(&returning, &QFutureWatcher<void>::finished, this, &ZOR_record_disposal::memory_returned);
}

ZOR_record_disposal::~ZOR_record_disposal()
{
    delete_some(true);
    returning.waitForFinished();
}

void ZOR_record_disposal::dispose(QList<ZOR_object *> more_records, QVector<ZOR_line_text *> more_lines,
                                  bool memory_back)
{
    records += more_records;
    lines += more_lines;
    memory_wanted = memory_wanted || memory_back;
    if (slices.isActive())
        return;
    // A few, as an edit lets go of, at once.
    if (records.size() + lines.size() <= deleted_per_look) {
        delete_some(true);
        deleted();
        return;
    }
    slices.start();
}

bool ZOR_record_disposal::delete_some(bool all)
{
    QElapsedTimer slice;
    slice.start();
    while (!records.isEmpty() || !lines.isEmpty()) {
        const int from_records = std::min(int(records.size()), deleted_per_look);
        qDeleteAll(records.end() - from_records, records.end());
        records.erase(records.end() - from_records, records.end());
        const int from_lines = std::min(int(lines.size()), deleted_per_look);
        for (auto line = lines.end() - from_lines; line != lines.end(); ++line)
            ZOR_line_text::release(*line);
        lines.resize(lines.size() - from_lines);
        if (!all && slice.elapsed() >= slice_ms)
            return records.isEmpty() && lines.isEmpty();
    }
    // The emptied arrays give their room back too.
    records = QList<ZOR_object *>();
    lines = QVector<ZOR_line_text *>();
    return true;
}

void ZOR_record_disposal::next_slice()
{
    if (!delete_some(false))
        return;
    slices.stop();
    deleted();
}

void ZOR_record_disposal::deleted()
{
    // A trim under way is followed by another when it ends.
    if (returning.isRunning())
        return;
    if (!memory_wanted) {
        emit finished();
        return;
    }
    memory_wanted = false;
    // The arena is this thread's; the heap may be trimmed from any thread.
    block_arena::trim();
    returning.setFuture(QtConcurrent::run(return_heap_memory));
}

void ZOR_record_disposal::memory_returned()
{
    if (!slices.isActive())
        deleted();
}
