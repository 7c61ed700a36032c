#pragma once

#include "app/night_log_store.h"
#include "app/night_report.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QHash>
#include <QThreadPool>

#include <memory>

// A night of the night log as a table, read lazily: the night's event ids
// (those holding the search text) are read on a worker, the events
// themselves a page at a time when a view asks for them, through a
// connection of the window's thread that never waits for a writer. The
// night's report is worked out on a worker after the rows.
class ZOR_log_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        local_time_column,
        utc_column,
        lst_column,
        event_column,
        target_column,
        a_column,
        z_column,
        details_column,
        column_count
    };

    explicit ZOR_log_model(const QString &path, QObject *parent = nullptr);
    ~ZOR_log_model() override;

    // The nights in the file, latest first, with the night of now among them.
    QStringList nights();
    // Shows a night: its events that hold the search text (any case), and
    // its report worked out again.
    void show_night(const QString &night, const QString &search = QString());
    // The same night's events that hold another text; the report stays.
    void set_search(const QString &search);
    QString night() const { return shown_night; }
    QString search() const { return shown_search; }
    bool loading() const { return ids_loading.isRunning() || report_loading.isRunning(); }
    const ZOR_night_report &report() const { return night_report_now; }
    // The event of a row as the file holds it.
    ZOR_log_event event(int row) const;
    // The rows as CSV (RFC 4180): what the table shows, times with their
    // offset from UTC. Safe on any thread: it reads through a connection of
    // its own.
    static QString csv(const QString &path, const QVector<qint64> &ids);
    const QVector<qint64> &row_ids() const { return ids; }
    QString file() const { return file_path; }

    // The translated words for an event's kind and outcome.
    static QString event_text(const ZOR_log_event &event);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The rows of the night asked for are in.
    void night_shown();
    void report_ready();

private:
    struct Loaded
    {
        int generation = 0;
        QVector<qint64> ids;
    };
    void load_ids();
    void ids_loaded();
    void report_loaded();
    QSqlDatabase reader() const;

    QString file_path;
    // The window's thread's own, for the pages.
    mutable std::unique_ptr<ZOR_log_connection> reading;
    QString shown_night;
    QString shown_search;
    int generation = 0;
    QVector<qint64> ids;
    mutable QHash<int, QVector<ZOR_log_event>> pages;
    ZOR_night_report night_report_now;
    // A thread each for the rows and the report, whose heaps go back after
    // each job: a search reads the whole night, and on a new thread each
    // time would leave a night's worth behind per key typed.
    QThreadPool row_jobs;
    QThreadPool report_jobs;
    QFutureWatcher<Loaded> ids_loading;
    QFutureWatcher<ZOR_night_report> report_loading;
};
