#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <condition_variable>
#include <memory>
#include <mutex>

class ZOR_line_text;
class ZOR_target_list;

// The list's lines as they are now, taken quickly on the windows' thread and
// then turned into the file's text on any thread: Latin-1 lines are copied
// byte for byte into one buffer, any other line is taken as a string (a long
// one shared).
class ZOR_lines_snapshot
{
public:
    // A snapshot of the list's first `rows` lines, added one after another.
    explicit ZOR_lines_snapshot(int rows);
    void add(const ZOR_line_text *line);
    int count() const { return lines.size(); }
    int rows() const { return wanted; }
    bool complete() const { return lines.size() >= wanted; }
    // The lines, each ended by a line feed.
    QString text() const;

private:
    struct Line
    {
        int start;    // in latin1, or the index in others when length < 0
        int length;
    };
    QByteArray latin1;
    QVector<QString> others;
    QVector<Line> lines;
    int wanted;
};

// The first `snapshot.rows()` lines of the list added to a snapshot: the
// next ones for about slice_ms (whole batches of 1024), or all of them when
// slice_ms is negative.
void take_snapshot_rows(const ZOR_target_list &list, ZOR_lines_snapshot &snapshot, int slice_ms);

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
    // The writer waits for the snapshot. Standard primitives, not the
    // toolkit's: ThreadSanitizer sees through them that the snapshot was
    // complete before the writer reads it.
    std::mutex snapshot_mutex;
    std::condition_variable snapshot_taken;
    bool released = false;
    QString failure;
    QFuture<bool> writing;
};

// The saves of the target list's lines, in the order they were asked for:
// each save's snapshot is taken in slices on a timer of no interval (the
// event loop runs between them), then a worker writes it; ended() tells
// each save's end in that order. Before the list changes, the snapshot
// under way is completed.
class ZOR_list_saving : public QObject
{
    Q_OBJECT

public:
    ZOR_list_saving(const ZOR_target_list *list, QObject *parent);
    // Every save asked for is written whole first; nothing is told.
    ~ZOR_list_saving() override;

    // Saves the lines as they are now; returns the number ended() names it by.
    int start(const QString &path);
    bool under_way() const { return !saves.isEmpty(); }
    // Completes every save, waiting for its file on this thread (no event
    // loop runs), and tells their ends.
    void finish();

signals:
    void ended(int number, const QString &path, int edits_then, bool saved, const QString &reason);

private:
    void take_slice();
    void settle();
    void tell_written();

    const ZOR_target_list *list;
    QTimer slices;
    // The save whose snapshot is being taken, and every save not yet told,
    // oldest first.
    ZOR_list_save *snapshot_under_way = nullptr;
    QList<std::shared_ptr<ZOR_list_save>> saves;
    int asked = 0;
};
