#include "list/list_save.h"

#include "base/returned_memory.h"
#include "list/save_place.h"

#include <QTextCodec>
#include <QThreadPool>
#include <QtConcurrent>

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
    save->writing = QtConcurrent::run(&save_queue(), [save] {
        save->taken.acquire();
        mark_worker_heap();
        return save_bytes(save->path, QTextCodec::codecForLocale()->fromUnicode(save->snapshot.text()), &save->failure);
    });
    save->rows_added();
    return save;
}

void ZOR_list_save::rows_added()
{
    if (!released && snapshot.complete()) {
        released = true;
        taken.release();
    }
}
