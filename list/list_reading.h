#pragma once

#include "list/lst_file_reading.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class QTimer;
class ZOR_line_text;
class ZOR_object;
class ZOR_target_list;

// One file read for the target list without holding up the windows' thread:
// a worker reads, decodes and splits the file, and parses it into records
// that the windows' thread makes; meanwhile that thread makes the lines as
// the list keeps them, in slices of a few milliseconds. Once all is parsed
// and the worker has let go of the file, the records and lines join the list
// at its end. Cancelling drops them: the list never saw them.
class ZOR_list_reading : public QObject
{
    Q_OBJECT

public:
    ZOR_list_reading(const QString &path, QObject *parent);
    ~ZOR_list_reading() override;

    QString path() const { return file_path; }
    // Stops the work; done() follows, not read and without an error.
    void cancel();

    // Once done() said it was read: appends the file's records and lines to
    // the list, which owns them from then on.
    void hand_to(ZOR_target_list &list);

signals:
    // Per cent of the whole work, from the first bytes read on.
    void progress(int percent);
    // read: all lines are ready; otherwise error says why (empty when cancelled).
    void done(bool read, const QString &error);

private:
    void lines_ready();
    void chunk_parsed();
    void worker_finished();
    void make_slice();
    void emit_progress();
    void delete_made();
    void finish(bool read, const QString &error);

    QString file_path;
    // Written by the worker until it finishes, but for text and lines, which
    // it leaves alone once it has called lines_ready(), and the records of
    // the chunks it has parsed. Released only once the worker has finished.
    std::unique_ptr<ZOR_lst_file_text> file_text;
    ZOR_reading_progress shared;
    QFutureWatcher<void> watcher;
    QTimer *worker_progress;
    // One place per line from lines_ready() on, the first records_made of
    // them filled; complete once the reading has ended read, empty once it
    // has ended otherwise. The lines likewise, lines_made of them.
    QList<ZOR_object *> records;
    int records_made = 0;     // told to the worker a chunk at a time
    QVector<ZOR_line_text *> lines;
    int lines_made = 0;
    bool lines_known = false;
    bool slices_running = false;
    bool ended = false;
};
