#pragma once

#include "list/lst_file_reading.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class QListWidgetItem;
class QTimer;
class ZOR_object;

// One file read for the list window without holding up its thread: a worker
// reads, decodes, splits and parses the file; meanwhile the window's thread
// makes the list lines, then the records, in slices of a few milliseconds.
// Nothing reaches the list before all is ready, so cancelling leaves it as
// it was.
class ZOR_list_reading : public QObject
{
    Q_OBJECT

public:
    ZOR_list_reading(const QString &path, QObject *parent);
    ~ZOR_list_reading() override;

    QString path() const { return file_path; }
    // Stops the work; done() follows, not read and without an error.
    void cancel();

    // Once done() said it was read: the lines and the records, record i for
    // line i, owned by the caller from then on.
    QVector<QListWidgetItem *> take_items();
    QVector<ZOR_object *> take_records();

signals:
    // Per cent of the whole work; -1 while the file's size in lines is not
    // yet known.
    void progress(int percent);
    // read: all lines are ready; otherwise error says why (empty when cancelled).
    void done(bool read, const QString &error);

private slots:
    void lines_ready();

private:
    void worker_finished();
    void make_slice();
    void finish(bool read, const QString &error);

    QString file_path;
    // Written by the worker until it finishes, but for text and lines, which
    // it leaves alone once it has called lines_ready().
    std::shared_ptr<ZOR_lst_file_text> file_text;
    ZOR_reading_progress shared;
    QFutureWatcher<void> watcher;
    QTimer *worker_progress;
    QVector<QListWidgetItem *> items;
    QVector<ZOR_object *> records;
    bool lines_known = false;
    bool slices_running = false;
    bool ended = false;
};
