#pragma once

#include "list/lst_line_item.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QTimer>

#include <memory>

class QListWidget;

// The first `snapshot.rows()` lines of a list widget added to a snapshot: the
// next ones for about slice_ms (whole batches of 1024), or all of them when
// slice_ms is negative.
void take_snapshot_rows(const QListWidget *lines, ZOR_lines_snapshot &snapshot, int slice_ms);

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

// The saves of one list widget's lines, in the order they were asked for:
// each save's snapshot is taken in slices on a timer of no interval (the
// event loop runs between them), then a worker writes it; ended() tells
// each save's end in that order. A change of the lines must first call
// settle(), which completes the snapshot under way.
class ZOR_list_saving : public QObject
{
    Q_OBJECT

public:
    ZOR_list_saving(const QListWidget *lines, QObject *parent);
    // Every save asked for is written whole first; nothing is told.
    ~ZOR_list_saving() override;

    // Saves the first `rows` lines, asked for after `edits` changes of the
    // list; returns the number ended() names it by.
    int start(const QString &path, int rows, int edits);
    bool under_way() const { return !saves.isEmpty(); }
    void settle();
    // Completes every save, waiting for its file on this thread (no event
    // loop runs), and tells their ends.
    void finish();

signals:
    void ended(int number, const QString &path, int edits_then, bool saved, const QString &reason);

private:
    void take_slice();
    void tell_written();

    const QListWidget *lines;
    QTimer slices;
    // The save whose snapshot is being taken, and every save not yet told,
    // oldest first.
    ZOR_list_save *snapshot_under_way = nullptr;
    QList<std::shared_ptr<ZOR_list_save>> saves;
    int asked = 0;
};
