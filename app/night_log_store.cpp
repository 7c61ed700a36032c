/*
 * Keeps the events of the night log in an SQLite file. A ZOR_log_connection opens the file under a
 * connection name of its own, and the free functions work on the handle it gives. Opening for
 * writing makes the folder, moves an unusable file aside, sets up the journal and brings the
 * layout up to date; opening for reading takes only a file already in this layout. Events go in by
 * whole batches, and are read in two steps: first the ids of a night, then the events for some of
 * them.
 */
#include "app/night_log_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <QVariant>

#include <atomic>

namespace {

// SQLite gives each new row an id above the highest one, so the highest id is the row written
// last; unclean_end_of_last_run relies on this. The columns without NOT NULL hold NULL where the
// event has no value.
const char *const create_events = R"(
CREATE TABLE IF NOT EXISTS event(
  id INTEGER PRIMARY KEY,
  utc_ms INTEGER NOT NULL,
  night INTEGER NOT NULL,
  session TEXT NOT NULL,
  lst REAL,
  kind TEXT NOT NULL,
  target TEXT,
  ra REAL,
  decl REAL,
  a REAL,
  z REAL,
  airmass REAL,
  outcome TEXT,
  details TEXT))";
// Index entries end with the row's id, so a night's events can be read by time and then id without
// sorting.
const char *const create_night_index = "CREATE INDEX IF NOT EXISTS event_by_night ON event(night, utc_ms)";
// The nights by themselves: listed without going through the events.
const char *const create_nights = "CREATE TABLE IF NOT EXISTS night(day INTEGER PRIMARY KEY)";

// A night is kept as the Julian day number of its date: fewer bytes in every
// row and in the index than its text.
qint64 day_of(const QString &night)
{
    // 2000-01-01 becomes 2451545; readers turn it back with QDate::fromJulianDay.
    return QDate::fromString(night, Qt::ISODate).toJulianDay();
}

// Pages of journal that start a copy into the file, and what is kept of it.
const int journal_pages_before_checkpoint = 32;
const int journal_bytes_kept = 128 * 1024;

// Another running copy may hold the file for a moment: it is waited for.
const int busy_wait_ms = 10000;

QVariant value_of(const std::optional<double> &value)
{
    // A null variant is stored as NULL, which keeps "not known" apart from 0.
    return value ? QVariant(*value) : QVariant(QVariant::Double);
}

QVariant text_of(const QString &text)
{
    // Only a null string becomes NULL; an empty one that is not null is stored as empty text.
    return text.isNull() ? QVariant(QVariant::String) : QVariant(text);
}

std::optional<double> optional_of(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

bool run(QSqlDatabase &db, const QString &statement, QString *error = nullptr)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// The file's own check, and its layout's version; none when it is no database.
std::optional<int> checked_version(QSqlDatabase &db, bool check_pages)
{
    // quick_check answers with the single row "ok" when it finds nothing wrong, otherwise with
    // rows that tell the faults.
    QSqlQuery check(db);
    if (check_pages
        && (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()
            || check.value(0).toString() != QLatin1String("ok")))
        return std::nullopt;
    // SQLite opens a file without reading it, so this first read is what shows a file that is no
    // database, even when the pages are not checked. A new, empty file answers 0.
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
        return std::nullopt;
    return version.value(0).toInt();
}

// Brings a file of an older layout (0: new and empty) to this program's.
bool migrate(QSqlDatabase &db, int from, QString *error)
{
    // The usual case: nothing to do, and no write lock taken.
    if (from >= log_schema_version)
        return true;
    // The tables and the version number are committed together. A program killed halfway leaves
    // the old version, and the next start does the steps again; IF NOT EXISTS lets them pass where
    // another copy was quicker.
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // Version 1: the events, their index by night and the nights. Later versions add
    // their steps here, each from the one before.
    const bool done = run(db, QLatin1String(create_events), error) && run(db, QLatin1String(create_night_index), error)
                      && run(db, QLatin1String(create_nights), error)
                      && run(db, QStringLiteral("PRAGMA user_version = %1").arg(log_schema_version), error);
    if (!done) {
        db.rollback();
        return false;
    }
    return db.commit();
}

bool configure(QSqlDatabase &db, QString *error)
{
    // WAL keeps readers and the writer apart; FULL makes each commit
    // survive a power cut as well as a killed program.
    // Another copy making the file at the same moment may hold it while it
    // turns the journal on: that is waited for as any other lock is.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The query is made anew for each try, and the time is looked at only after a try, so
        // there is at least one. With 20 ms between them there are at most about 500.
        QSqlQuery journal(db);
        if (journal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && journal.next())
            break;
        if (waited.elapsed() >= busy_wait_ms) {
            *error = journal.lastError().text();
            return false;
        }
        QThread::msleep(20);
    }
    // The journal is copied into the file every few batches and cut back
    // then: a reader left open (the log window) must not let it grow with
    // the night, nor fill a disk.
    return run(db, QStringLiteral("PRAGMA synchronous=FULL"), error)
           && run(db, QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(journal_pages_before_checkpoint), error)
           && run(db, QStringLiteral("PRAGMA journal_size_limit=%1").arg(journal_bytes_kept), error);
}

QString moved_aside(const QString &path)
{
    // The stamp goes down to milliseconds, in UTC, so that files moved aside at different times
    // keep different names.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    const QString target = path + QStringLiteral(".damaged-") + stamp;
    QFile::rename(path, target);
    // The journal files belong to the damaged file: -wal can hold commits not yet copied into it,
    // and left behind they would lie beside the new database under its name.
    for (const char *journal : {"-wal", "-shm"})
        if (QFile::exists(path + QLatin1String(journal)))
            QFile::rename(path + QLatin1String(journal), target + QLatin1String(journal));
    return target;
}

ZOR_log_opening open_for_writing(const QString &path, const QString &connection, bool check_pages)
{
    ZOR_log_opening opening;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        opening.error = QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
        return opening;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // Connection options take effect when the connection is opened, so they are set before open().
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy_wait_ms));
    // The first try may find an unusable file and move it away; the second then makes a new one.
    // There is no third, so a path that stays unusable ends in an error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        db.setDatabaseName(path);
        if (!db.open()) {
            opening.error = db.lastError().text();
            return opening;
        }
        const std::optional<int> version = checked_version(db, check_pages);
        // Looked at before configure() and migrate(), so that a newer file gets neither a changed
        // journal mode nor a changed layout.
        if (version && *version > log_schema_version) {
            db.close();
            opening.newer = true;
            opening.error = QStringLiteral("it was written by a newer version of the program (layout %1, this one knows %2)")
                                .arg(*version)
                                .arg(log_schema_version);
            return opening;
        }
        if (version) {
            // The journal mode cannot be changed inside a transaction, so configure() comes before
            // migrate() opens one. The layout's own commit is then as durable as later ones.
            if (!configure(db, &opening.error) || !migrate(db, *version, &opening.error)) {
                db.close();
                return opening;
            }
            opening.open = true;
            return opening;
        }
        // No database, or a damaged one: moved aside once, then a new one.
        db.close();
        if (attempt == 0 && QFileInfo::exists(path))
            opening.moved_to = moved_aside(path);
        else
            break;
    }
    opening.error = QStringLiteral("not a usable database");
    return opening;
}

// A file another connection keeps up to date, opened as it is.
ZOR_log_opening open_for_reading(const QString &path, const QString &connection)
{
    ZOR_log_opening opening;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy_wait_ms));
    db.setDatabaseName(path);
    // SQLite would make an empty file where there is none, so the file is looked for before
    // opening.
    if (!QFileInfo::exists(path) || !db.open()) {
        opening.error = QFileInfo::exists(path) ? db.lastError().text() : QStringLiteral("no file");
        return opening;
    }
    // The pages are not checked here: readers open the file for each job, and the check goes
    // through the whole file.
    const std::optional<int> version = checked_version(db, false);
    opening.newer = version && *version > log_schema_version;
    // A reader does not migrate, so an older or still empty file stays closed to it until a writer
    // has brought it up to date. A file without a readable version does not compare equal either.
    opening.open = version == log_schema_version;
    if (!opening.open)
        db.close();
    return opening;
}

// Connections are made on several threads at once, and Qt knows each by a name that must be unique
// in the program.
std::atomic<int> connections_made{0};

} // namespace

QString night_of(qint64 utc_ms)
{
    // A night runs from local noon to local noon and bears the date it began on. 02:30 on 5 March,
    // less 12 hours, is 14:30 on 4 March, so it belongs to the 4th; 12:00 on the 5th gives 00:00
    // and begins the night of the 5th.
    return QDateTime::fromMSecsSinceEpoch(utc_ms).addSecs(-12 * 3600).date().toString(Qt::ISODate);
}

QDateTime night_start(const QString &night)
{
    // The other way round from night_of: local noon of the night's date.
    return QDateTime(QDate::fromString(night, Qt::ISODate), QTime(12, 0));
}

ZOR_log_connection::ZOR_log_connection(const QString &path, Access access)
    : name(QStringLiteral("night_log_%1").arg(connections_made.fetch_add(1)))
{
    how = access == Access::read ? open_for_reading(path, name)
                                 : open_for_writing(path, name, access == Access::write_checked);
}

ZOR_log_connection::~ZOR_log_connection()
{
    {
        // The handle must be gone before removeDatabase, or Qt warns that the connection is still
        // in use; hence the inner block. Handles got from db() must not outlive this object for
        // the same reason.
        QSqlDatabase connection = QSqlDatabase::database(name, false);
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase ZOR_log_connection::db() const
{
    // The false keeps Qt from opening a closed connection by itself. The handle is to be used on
    // the thread that made the connection.
    return QSqlDatabase::database(name, false);
}

std::optional<ZOR_log_event> unclean_end_of_last_run(QSqlDatabase db, const QString &session)
{
    // Only the last row written counts, so this must run before the present run writes its first
    // event.
    QSqlQuery last(db);
    if (!last.exec(QStringLiteral("SELECT kind, session, utc_ms FROM event ORDER BY id DESC LIMIT 1")) || !last.next())
        return std::nullopt;
    const QString kind = last.value(0).toString();
    const QString run = last.value(1).toString();
    // The last run stopped as it should, or the row is this run's own.
    if (kind == ZOR_log_kind::stop || run == session)
        return std::nullopt;
    // A run's session begins with its process id; one still running on
    // this computer writes beside this one.
    bool numeric = false;
    // "4321-1700000000000" gives 4321.
    const qint64 pid = run.section(QLatin1Char('-'), 0, 0).toLongLong(&numeric);
    // Signal 0 is not delivered; it only asks whether the process exists, and EPERM means that it
    // does but belongs to another user. Ids of 0 and below are left out because kill() takes them
    // for groups of processes.
    if (numeric && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
        return std::nullopt;
    ZOR_log_event event;
    // With the time of the run's last event and a higher id, the new row is listed after that
    // event, in the old run's night and session.
    event.utc_ms = last.value(2).toLongLong();
    event.night = night_of(event.utc_ms);
    event.session = run;
    event.kind = ZOR_log_kind::unclean_end;
    return event;
}

bool write_log_events(QSqlDatabase db, const QVector<ZOR_log_event> &events, QString *error)
{
    // All events go in or none does, so the caller can try a failed batch again without writing
    // any event twice.
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery night(db);
    night.prepare(QStringLiteral("INSERT OR IGNORE INTO night(day) VALUES(?)"));
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO event(utc_ms, night, session, lst, kind, target, ra, decl, a, z, airmass, "
                                  "outcome, details) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The night is inserted only when it differs from the event before; OR IGNORE covers nights
    // already in the table.
    QString last_night;
    for (const ZOR_log_event &event : events) {
        const QString night_name = event.night.isEmpty() ? night_of(event.utc_ms) : event.night;
        if (night_name != last_night) {
            night.addBindValue(day_of(night_name));
            if (!night.exec()) {
                *error = night.lastError().text();
                db.rollback();
                return false;
            }
            last_night = night_name;
        }
        // The values are bound by position and must follow the order of the columns in the
        // statement.
        insert.addBindValue(event.utc_ms);
        insert.addBindValue(day_of(night_name));
        insert.addBindValue(event.session);
        insert.addBindValue(value_of(event.lst_sec));
        insert.addBindValue(event.kind);
        insert.addBindValue(text_of(event.target));
        insert.addBindValue(value_of(event.ra_sec));
        insert.addBindValue(value_of(event.decl_arcsec));
        insert.addBindValue(value_of(event.a_degrees));
        insert.addBindValue(value_of(event.z_degrees));
        insert.addBindValue(value_of(event.airmass));
        insert.addBindValue(text_of(event.outcome));
        insert.addBindValue(text_of(event.details));
        if (!insert.exec()) {
            *error = insert.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (db.commit())
        return true;
    *error = db.lastError().text();
    // A failed commit can leave the transaction open, so it is ended here.
    db.rollback();
    return false;
}

QStringList log_nights(QSqlDatabase db)
{
    QStringList nights;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT day FROM night ORDER BY day DESC")))
        while (query.next())
            nights << QDate::fromJulianDay(query.value(0).toLongLong()).toString(Qt::ISODate);
    return nights;
}

QVector<qint64> log_event_ids(QSqlDatabase db, const QString &night, const QString &search)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // SQLite folds only ASCII letters: the search is the program's own.
    query.prepare(search.isEmpty()
                      ? QStringLiteral("SELECT id FROM event WHERE night = ? ORDER BY utc_ms, id")
                      : QStringLiteral("SELECT id, kind, target, outcome, details FROM event WHERE night = ? "
                                       "ORDER BY utc_ms, id"));
    query.addBindValue(day_of(night));
    QVector<qint64> ids;
    // A failed query gives an empty list, the same as a night without events.
    if (!query.exec())
        return ids;
    while (query.next()) {
        if (!search.isEmpty()) {
            bool holds = false;
            // Fields 1 to 4 are kind, target, outcome and details as stored, so the search does
            // not see the translated words of the table.
            for (int field = 1; field <= 4 && !holds; ++field)
                holds = query.value(field).toString().contains(search, Qt::CaseInsensitive);
            if (!holds)
                continue;
        }
        ids << query.value(0).toLongLong();
    }
    return ids;
}

QVector<ZOR_log_event> log_events(QSqlDatabase db, const QVector<qint64> &ids)
{
    // An empty list needs no query.
    if (ids.isEmpty())
        return {};
    QStringList numbers;
    for (const qint64 id : ids)
        numbers << QString::number(id);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // IN gives the rows in no promised order, so they are gathered by id and then laid out in the
    // order asked for.
    QHash<qint64, ZOR_log_event> found;
    if (query.exec(QStringLiteral("SELECT id, utc_ms, night, session, lst, kind, target, ra, decl, a, z, airmass, outcome, "
                                  "details FROM event WHERE id IN (%1)")
                       .arg(numbers.join(QLatin1Char(','))))) {
        while (query.next()) {
            ZOR_log_event event;
            event.id = query.value(0).toLongLong();
            event.utc_ms = query.value(1).toLongLong();
            event.night = QDate::fromJulianDay(query.value(2).toLongLong()).toString(Qt::ISODate);
            event.session = query.value(3).toString();
            event.lst_sec = optional_of(query.value(4));
            event.kind = query.value(5).toString();
            event.target = query.value(6).toString();
            event.ra_sec = optional_of(query.value(7));
            event.decl_arcsec = optional_of(query.value(8));
            event.a_degrees = optional_of(query.value(9));
            event.z_degrees = optional_of(query.value(10));
            event.airmass = optional_of(query.value(11));
            event.outcome = query.value(12).toString();
            event.details = query.value(13).toString();
            found.insert(event.id, event);
        }
    }
    QVector<ZOR_log_event> events;
    events.reserve(ids.size());
    // Ids no longer in the file are left out: asked for 7, 3, 5 with 3 gone, the result is 7, 5.
    // It can be shorter than the list of ids.
    for (const qint64 id : ids)
        if (found.contains(id))
            events << found.value(id);
    return events;
}
