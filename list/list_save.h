#pragma once

#include "list/lst_line_item.h"

#include <QFuture>
#include <QSemaphore>
#include <QString>

#include <memory>

// One save of the list, from the moment it is asked for until its file is
// written. The window's thread takes the snapshot of the lines in slices;
// the write is queued at once and waits for the snapshot, so that files are
// written in the order the saves were asked for, whatever order their
// snapshots end in.
class ZOR_list_save
{
public:
    // A save of the list's first `rows` lines, asked for after `edits`
    // changes of the list; `number` names it to whoever waits for it.
    static std::shared_ptr<ZOR_list_save> ask(const QString &path, int rows, int edits, int number);

    const QString path;
    const int edits_then;
    const int number;
    ZOR_lines_snapshot snapshot;
    // Whether the file has been written, or the save has failed.
    bool written() const { return writing.isFinished(); }
    bool succeeded() const { return writing.result(); }
    // Why it failed; read once written().
    QString reason() const { return failure; }
    QFuture<bool> future() const { return writing; }

    // The window's thread calls this whenever it has added rows; the write
    // starts once the snapshot is complete.
    void rows_added();

    ZOR_list_save(const QString &path, int rows, int edits, int number);

private:
    QSemaphore taken;
    bool released = false;
    QString failure;
    QFuture<bool> writing;
};
