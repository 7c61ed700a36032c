/*
 * Serves one night of the log to a view, with the slow reading done on workers. show_night and
 * set_search start a job that finds the night's event ids; ids_loaded takes them over on the
 * window's thread and resets the table. data() then asks event() for a row, which reads a page of
 * events through the window's own connection and keeps it in a small cache. The report is a second
 * job on its own thread, told by report_ready. The ids and the page cache belong together and
 * change only together.
 */
#include "app/log_model.h"

#include "astro/angles.h"
#include "base/returned_memory.h"
#include "base/wall_clock.h"
#include "plan/tonight_csv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QtConcurrent>

namespace {

// Row numbers map to pages by this size, and csv() reads in the same steps, which keeps each list
// of ids in a statement short.
const int page_rows = 200;
// Pages kept before the cache starts afresh: a few screens' worth.
const int pages_kept = 64;

// A missing value becomes an empty cell or CSV field, so it cannot be taken for a measured 0.
QString optional_number(const std::optional<double> &value, int decimals)
{
    return value ? QString::number(*value, 'f', decimals) : QString();
}

QString local_time(qint64 utc_ms)
{
    return QDateTime::fromMSecsSinceEpoch(utc_ms).toString(QStringLiteral("HH:mm:ss"));
}

QString utc_time(qint64 utc_ms)
{
    return QDateTime::fromMSecsSinceEpoch(utc_ms, Qt::UTC).toString(QStringLiteral("HH:mm:ss"));
}

QString lst_text(const std::optional<double> &lst_sec)
{
    // Only the first eight characters are kept: whatever follows them is cut off, not rounded.
    return lst_sec ? QString::fromLatin1(format_hms(*lst_sec)).left(8) : QString();
}

// A job's work through a connection of its own, its thread's heap given
// back afterwards: each reads a whole night.
template<typename Work> auto read_and_return_heap(const QString &path, Work work)
{
    mark_worker_heap();
    // The inner lambda closes the connection before the heap is given back, and on the thread that
    // made it, as Qt's SQL classes require.
    auto result = [&] {
        const ZOR_log_connection job(path, ZOR_log_connection::Access::read);
        return work(job.db());
    }();
    return_heap_memory();
    return result;
}

} // namespace

ZOR_log_model::ZOR_log_model(const QString &path, QObject *parent)
    : QAbstractTableModel(parent), file_path(path)
{
    // With one thread, jobs of a kind run in the order asked, and a new search waits for the one
    // before it.
    row_jobs.setMaxThreadCount(1);
    report_jobs.setMaxThreadCount(1);
    connect(&ids_loading, &QFutureWatcher<Loaded>::finished, this, &ZOR_log_model::ids_loaded);
    connect(&report_loading, &QFutureWatcher<ZOR_night_report>::finished, this, &ZOR_log_model::report_loaded);
}

ZOR_log_model::~ZOR_log_model()
{
    // A watcher knows only the latest job given to it. Earlier ones still queued are waited for by
    // the pools' own destructors.
    ids_loading.waitForFinished();
    report_loading.waitForFinished();
}

QSqlDatabase ZOR_log_model::reader() const
{
    // Made when first asked for: the file may not be there before.
    if (!reading || !reading->is_open())
        reading = std::make_unique<ZOR_log_connection>(file_path, ZOR_log_connection::Access::read);
    return reading->db();
}

QStringList ZOR_log_model::nights()
{
    QStringList found = log_nights(reader());
    // Tonight is offered even before its first event is written.
    const QString tonight = night_of(qint64(wall_clock_now() * 1000));
    if (!found.contains(tonight))
        found.prepend(tonight);
    // ISO dates sort as text in date order, so the greatest comes first. Prepending alone would
    // not do if the file holds a later date than the clock gives.
    std::sort(found.begin(), found.end(), std::greater<QString>());
    return found;
}

void ZOR_log_model::show_night(const QString &night, const QString &search)
{
    // Compared before shown_night is overwritten below.
    const bool other_night = night != shown_night;
    shown_night = night;
    shown_search = search;
    load_ids();
    // One under way for this night brings what is new enough.
    if (!other_night && report_loading.isRunning())
        return;
    // The night under way goes on until now.
    const qint64 now_ms = qint64(wall_clock_now() * 1000);
    // Only the night that holds the present moment gets an end; for other nights the report is
    // given none.
    const std::optional<qint64> until = night == night_of(now_ms) ? std::optional<qint64>(now_ms) : std::nullopt;
    // The job gets copies and never touches the model, whose members may change while it runs.
    const QString path = file_path;
    report_loading.setFuture(QtConcurrent::run(&report_jobs, [path, night, until] {
        return read_and_return_heap(path, [&](QSqlDatabase db) {
            return night_report(log_events(db, log_event_ids(db, night)), until);
        });
    }));
}

void ZOR_log_model::set_search(const QString &search)
{
    shown_search = search;
    load_ids();
}

void ZOR_log_model::load_ids()
{
    // Each request takes the next number and its job carries it back in Loaded. If a search for
    // "a" is number 4 and "ab" follows as 5, ids_loaded drops a result numbered 4.
    const int asked = ++generation;
    ids_loading.setFuture(QtConcurrent::run(&row_jobs, [asked, path = file_path, night = shown_night, search = shown_search] {
        return Loaded{asked, read_and_return_heap(path, [&](QSqlDatabase db) { return log_event_ids(db, night, search); })};
    }));
}

void ZOR_log_model::ids_loaded()
{
    const Loaded loaded = ids_loading.result();
    // A later night or search asked meanwhile: its own result comes.
    if (loaded.generation != generation)
        return;
    // Pages are found by number, not by event id, so they must go when the ids do: page 0 of the
    // old night would otherwise be shown as page 0 of the new one.
    beginResetModel();
    ids = loaded.ids;
    pages.clear();
    endResetModel();
    emit night_shown();
}

void ZOR_log_model::report_loaded()
{
    night_report_now = report_loading.result();
    emit report_ready();
}

ZOR_log_event ZOR_log_model::event(int row) const
{
    // Row 450 is on page 2, which holds rows 400 to 599, at place 50. The last page is shorter, as
    // mid() stops at the end of the ids.
    const int page = row / page_rows;
    auto found = pages.constFind(page);
    if (found == pages.constEnd()) {
        // The whole cache is dropped rather than its oldest page. The iterator is set anew by the
        // insert below, so clearing does not leave it dangling.
        if (pages.size() >= pages_kept)
            pages.clear();
        found = pages.insert(page, log_events(reader(), ids.mid(page * page_rows, page_rows)));
    }
    // value() gives an empty event if the page came back shorter than asked, for example after a
    // failed read.
    return found->value(row % page_rows);
}

QString ZOR_log_model::event_text(const ZOR_log_event &event)
{
    // The table keeps untranslated text that QT_TR_NOOP marks for the translators; tr() runs at
    // each call, so the words follow the language in use.
    static const struct
    {
        const QString &kind;
        const char *text;
    } kinds[] = {
        {ZOR_log_kind::start, QT_TR_NOOP("Program started")},
        {ZOR_log_kind::stop, QT_TR_NOOP("Program stopped")},
        {ZOR_log_kind::host, QT_TR_NOOP("Web host set")},
        {ZOR_log_kind::send_object, QT_TR_NOOP("Send Object to ZOR")},
        {ZOR_log_kind::send_and_point, QT_TR_NOOP("Send and Point ZOR")},
        {ZOR_log_kind::stopping, QT_TR_NOOP("Stopping ZOR")},
        {ZOR_log_kind::get_from, QT_TR_NOOP("Get from ZOR")},
        {ZOR_log_kind::mode, QT_TR_NOOP("Mode")},
        {ZOR_log_kind::level, QT_TR_NOOP("Password level")},
        {ZOR_log_kind::link_down, QT_TR_NOOP("Link down")},
        {ZOR_log_kind::link_up, QT_TR_NOOP("Link back")},
        {ZOR_log_kind::clock_warning, QT_TR_NOOP("Clock differs from the telescope")},
        {ZOR_log_kind::clock_agrees, QT_TR_NOOP("Clock agrees with the telescope")},
        {ZOR_log_kind::list_read, QT_TR_NOOP("List read")},
        {ZOR_log_kind::list_saved, QT_TR_NOOP("List saved")},
        {ZOR_log_kind::unclean_end, QT_TR_NOOP("Program ended without stopping")},
    };
    // A kind not in the table is shown as the file holds it.
    QString text = event.kind;
    for (const auto &known : kinds)
        if (known.kind == event.kind)
            text = tr(known.text);
    // Any other outcome, an empty one included, adds nothing.
    if (event.outcome == ZOR_log_outcome::accepted)
        text += tr(": accepted");
    else if (event.outcome == ZOR_log_outcome::refused)
        text += tr(": refused");
    else if (event.outcome == ZOR_log_outcome::failed)
        text += tr(": failed");
    return text;
}

int ZOR_log_model::rowCount(const QModelIndex &parent) const
{
    // A table's rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : ids.size();
}

int ZOR_log_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QVariant ZOR_log_model::data(const QModelIndex &index, int role) const
{
    // The tooltip repeats the cell's text, so that a cell too narrow for it can still be read in
    // full.
    if (!index.isValid() || index.row() >= ids.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    // This may read a page from the file on the window's thread; neighbouring cells then come from
    // the cache.
    const ZOR_log_event shown = event(index.row());
    switch (index.column()) {
    case local_time_column:
        return local_time(shown.utc_ms);
    case utc_column:
        return utc_time(shown.utc_ms);
    case lst_column:
        return lst_text(shown.lst_sec);
    case event_column:
        return event_text(shown);
    case target_column:
        return shown.target;
    case a_column:
        return optional_number(shown.a_degrees, 2);
    case z_column:
        return optional_number(shown.z_degrees, 2);
    case details_column:
        return shown.details;
    default:
        return QVariant();
    }
}

QVariant ZOR_log_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers are left to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case local_time_column:
        return tr("Local time");
    case utc_column:
        return tr("UTC");
    case lst_column:
        return tr("LST");
    case event_column:
        return tr("Event");
    case target_column:
        return tr("Target");
    case a_column:
        return tr("A, °");
    case z_column:
        return tr("Z, °");
    case details_column:
        return tr("Details");
    default:
        return QVariant();
    }
}

QString ZOR_log_model::csv(const QString &path, const QVector<qint64> &ids)
{
    QString text = QStringLiteral("time,utc,lst,event,outcome,target,ra,decl,a,z,airmass,details\r\n");
    const ZOR_log_connection job(path, ZOR_log_connection::Access::read);
    // 450 ids are read as 200, 200 and 50, and the rows keep the order of the ids given.
    for (int first = 0; first < ids.size(); first += page_rows) {
        for (const ZOR_log_event &event : log_events(job.db(), ids.mid(first, page_rows))) {
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(event.utc_ms);
            // ISO text of a plain local time carries no offset, so the time is first turned into
            // one with a fixed offset and ends in, say, +02:00; the UTC column ends in Z. The free
            // texts go through csv_field.
            const QStringList fields = {
                local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs),
                QDateTime::fromMSecsSinceEpoch(event.utc_ms, Qt::UTC).toString(Qt::ISODateWithMs),
                optional_number(event.lst_sec, 1),
                event.kind,
                event.outcome,
                csv_field(event.target),
                optional_number(event.ra_sec, 2),
                optional_number(event.decl_arcsec, 1),
                optional_number(event.a_degrees, 4),
                optional_number(event.z_degrees, 4),
                optional_number(event.airmass, 4),
                csv_field(event.details)};
            text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
    }
    return text;
}
