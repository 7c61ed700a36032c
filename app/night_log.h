#pragma once

#include "app/night_log_store.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

// The night log as the program writes it: events are handed over on the
// window's thread and written in order, in batches, by one worker, each
// batch through a connection of its own; nothing waits for the disk but Quit.
// What the file cannot take yet (a full disk, a folder it may not write) is
// kept and tried again with the next event or after a while, whichever comes
// first; the trouble is told once until a write succeeds again.
class ZOR_night_log : public QObject
{
    Q_OBJECT

public:
    // path: the file (empty: nothing is logged).
    explicit ZOR_night_log(const QString &path, QObject *parent = nullptr);
    // Writes what is left first.
    ~ZOR_night_log() override;

    // In the user's data folder, unless the settings name another.
    static QString default_path();

    QString path() const { return file_path; }
    // Which running copy of the program logs: its process and start.
    QString session() const { return session_id; }
    // Fills in what the event leaves out: now, its night, the session and
    // the sidereal time in use.
    void log(ZOR_log_event event);
    // Waits until every event logged so far is written, or cannot be.
    void flush();
    int written_count() const { return written; }
    int waiting_count() const { return pending.size() + writing.size(); }

signals:
    // This many events of this session are on disk.
    void events_written(int count);
    // Told once: the file was damaged and moved aside, or cannot be written.
    void problem(const QString &message);

private:
    struct Result
    {
        bool written = false;
        bool checked = false;   // the file passed its check of every page
        bool newer = false;
        QString moved_to;
        QString error;
    };
    void start_writing();
    void writing_done();
    // On a worker, with a connection of its own: a job may also run on the
    // thread that waits for it.
    Result write_batch(const QVector<ZOR_log_event> &batch, bool check_pages) const;

    QString file_path;
    QString session_id;
    QThreadPool writer;   // one thread: the batches go in in order
    QFutureWatcher<Result> watcher;
    QTimer retry;
    QVector<ZOR_log_event> pending;
    QVector<ZOR_log_event> writing;
    bool job_running = false;
    bool checked = false;
    bool refused = false; // a file of a newer layout: left alone
    bool told = false;
    int written = 0;
};
