#pragma once

#include "list/lst_file_reading.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QListWidget;
class QTimer;
class ZOR_object;

// One file read for the list window without holding up its thread: a worker
// reads, decodes and splits the file, and parses it into records that the
// window's thread makes; meanwhile that thread puts the lines into the list
// widget after the list's own rows, without telling its view, in slices of a
// few milliseconds. Once they are all in, the view lays them out while the
// file's end is parsed; they answer no click until their records join the
// list, once all is parsed and the worker has let go of the file. Cancelling
// takes the lines out again, so the list stays as it was.
class ZOR_list_reading : public QObject
{
    Q_OBJECT

public:
    // The lines go to the end of lines, which must keep them there (rows
    // before them may come and go).
    ZOR_list_reading(const QString &path, QListWidget *lines, QObject *parent);
    ~ZOR_list_reading() override;

    QString path() const { return file_path; }
    // Stops the work; done() follows, not read and without an error.
    void cancel();

    // Once done() said it was read: appends the records, record i for the
    // i-th line put into the widget, to list, which owns them from then on.
    // An empty list takes them as they are, without a copy.
    void hand_records_to(QList<ZOR_object *> &list);

signals:
    // Per cent of the whole work; -1 while the file's size in lines is not
    // yet known.
    void progress(int percent);
    // read: all lines are ready; otherwise error says why (empty when cancelled).
    void done(bool read, const QString &error);

private:
    void lines_ready();
    void chunk_parsed();
    void worker_finished();
    void make_slice();
    void emit_progress();
    void take_lines_out();
    void delete_records_made();
    void finish(bool read, const QString &error);

    QString file_path;
    // Written by the worker until it finishes, but for text and lines, which
    // it leaves alone once it has called lines_ready(), and the records of
    // the chunks it has parsed. Released only once the worker has finished.
    std::unique_ptr<ZOR_lst_file_text> file_text;
    ZOR_reading_progress shared;
    QFutureWatcher<void> watcher;
    QTimer *worker_progress;
    QListWidget *list;
    int lines_put = 0;
    // One place per line from lines_ready() on, the first records_made of
    // them filled; complete once the reading has ended read, empty once it
    // has ended otherwise.
    QList<ZOR_object *> records;
    int records_made = 0;     // told to the worker a chunk at a time
    bool lines_known = false;
    bool lines_laid_out = false;
    bool slices_running = false;
    bool ended = false;
};
