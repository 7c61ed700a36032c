#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

// The night log's file: an SQLite database (Qt's QSQLITE driver) with one
// table of events, written ahead into its journal, its layout versioned by
// the database's user_version. Every function works on the connection it is
// given, which belongs to the thread that opened it.

// What happened, in words that never change: the window translates them.
namespace ZOR_log_kind {
inline const QString start = QStringLiteral("start");
inline const QString stop = QStringLiteral("stop");
inline const QString host = QStringLiteral("host");
inline const QString send_object = QStringLiteral("send_object");
inline const QString send_and_point = QStringLiteral("send_and_point");
inline const QString stopping = QStringLiteral("stopping");
inline const QString get_from = QStringLiteral("get_from");
inline const QString mode = QStringLiteral("mode");
inline const QString level = QStringLiteral("level");
inline const QString link_down = QStringLiteral("link_down");
inline const QString link_up = QStringLiteral("link_up");
inline const QString clock_warning = QStringLiteral("clock_warning");
inline const QString clock_agrees = QStringLiteral("clock_agrees");
inline const QString list_read = QStringLiteral("list_read");
inline const QString list_saved = QStringLiteral("list_saved");
// A run of the program ended without its stop event (a crash, a power
// cut): logged by the next run, at the last event of the one that ended.
inline const QString unclean_end = QStringLiteral("unclean_end");
}

// A command's outcome.
namespace ZOR_log_outcome {
inline const QString accepted = QStringLiteral("accepted");
inline const QString refused = QStringLiteral("refused");
inline const QString failed = QStringLiteral("failed");
}

struct ZOR_log_event
{
    qint64 id = 0;            // given by the file
    qint64 utc_ms = 0;        // since 1970, UTC
    QString night;            // the local date on which its night began (noon to noon), yyyy-MM-dd
    QString session;          // the running copy of the program that logged it
    std::optional<double> lst_sec;
    QString kind;
    QString target;           // a name, or a mode for kind mode
    std::optional<double> ra_sec;      // the target's, J2000 or as sent
    std::optional<double> decl_arcsec;
    std::optional<double> a_degrees;
    std::optional<double> z_degrees;
    std::optional<double> airmass;
    QString outcome;
    QString details;
};

// The night an instant belongs to: the local date of the noon before it.
QString night_of(qint64 utc_ms);
// The local noon that begins a night, and the one that ends it.
QDateTime night_start(const QString &night);

constexpr int log_schema_version = 1;

// How opening went.
struct ZOR_log_opening
{
    bool open = false;
    // Set when the file was damaged and moved aside under this name, and a
    // new one begun; or why the file cannot be used at all.
    QString moved_to;
    QString error;
    bool newer = false;   // of a newer layout: left alone
};

// A connection of its own to the log file, for as long as it lives, on the
// thread that made it.
// - write: the file and its folder are made when missing and its layout
//   brought up to this program's. A file that is no database, or fails the
//   quick check of every page (write_checked), is moved aside as
//   "<name>.damaged-<UTC time>" with its journal and a new one begun; one
//   of a newer layout is left alone and refused.
// - read: nothing is made, moved or changed; a missing file, or one of
//   another layout, does not open.
class ZOR_log_connection
{
public:
    enum class Access { write, write_checked, read };
    ZOR_log_connection(const QString &path, Access access);
    ~ZOR_log_connection();
    ZOR_log_connection(const ZOR_log_connection &) = delete;
    ZOR_log_connection &operator=(const ZOR_log_connection &) = delete;

    const ZOR_log_opening &opening() const { return how; }
    bool is_open() const { return how.open; }
    QSqlDatabase db() const;

private:
    QString name;
    ZOR_log_opening how;
};

// When the last event in the file is of another run than `session`, not its
// stop, and that run's process is gone: the event that tells it ended so.
std::optional<ZOR_log_event> unclean_end_of_last_run(QSqlDatabase db, const QString &session);

// Writes events in one transaction; false with `error` set when it failed,
// and then none of them is written.
bool write_log_events(QSqlDatabase db, const QVector<ZOR_log_event> &events, QString *error);

// The nights in the file, the latest first, from its index alone.
QStringList log_nights(QSqlDatabase db);
// A night's events in order of time, their ids only; with a search text,
// those whose event, target, outcome or details hold it.
QVector<qint64> log_event_ids(QSqlDatabase db, const QString &night, const QString &search = QString());
// The events of these ids, in the order given.
QVector<ZOR_log_event> log_events(QSqlDatabase db, const QVector<qint64> &ids);
