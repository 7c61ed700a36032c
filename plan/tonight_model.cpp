/*
 * Keeps the tonight table for Qt views: targets, courses and answers in one table, plus a sorted
 * order and the filtered rows drawn from it. Targets come first, then the span, then batches of
 * courses, each answered on arrival for the current instant. Moving to another instant hands a
 * copy of the table to a worker, which answers and sorts; its result is taken back in the model's
 * own thread, and only if the generation counter has not moved on. Sorting, filtering and a
 * finished move all rebuild the rows as one layout change, while a new list resets the model.
 */
#include "plan/tonight_model.h"

#include "astro/zor_object.h"
#include "base/returned_memory.h"
#include "list/lst_format.h"
#include "plan/plan_texts.h"

#include <QDateTime>
#include <QtConcurrent>

#include <cmath>

namespace {

const double leaving_soon_seconds = 10 * 60;

// Without a leaving time seconds_left is only the 24 h cap, so the time must be there too. The
// limit itself is outside: 599 s left counts as soon, 600 s does not.
bool leaving_soon(const ZOR_tonight_answer &answer)
{
    return answer.state == ZOR_tonight_state::in_zone && answer.leaves && answer.seconds_left < leaving_soon_seconds;
}

} // namespace

ZOR_tonight_model::ZOR_tonight_model(QObject *parent) : QAbstractTableModel(parent)
{
    // The watcher belongs to the model's thread, so take_moved() runs there and can change the
    // table without a lock.
    connect(&moving, &QFutureWatcher<Moved>::finished, this, &ZOR_tonight_model::take_moved);
}

ZOR_tonight_model::~ZOR_tonight_model()
{
    // Blocks until a move under way has ended, so no move outlives the model.
    moving.waitForFinished();
}

QVector<ZOR_tonight_target> ZOR_tonight_model::targets_of(const QList<ZOR_object *> &objects)
{
    QVector<ZOR_tonight_target> targets;
    targets.reserve(objects.size());
    for (int line = 0; line < objects.size(); ++line) {
        const ZOR_object *object = objects.at(line);
        if (object->invalid)
            continue;
        targets.append(
            {line, object->name, object->ra_str, object->decl_str, object->ra_sec, object->decl_arcsec, object->epoch_str});
    }
    return targets;
}

QString ZOR_tonight_model::state_text(ZOR_tonight_state state)
{
    switch (state) {
    case ZOR_tonight_state::in_zone:
        return tr("in zone");
    case ZOR_tonight_state::blind_spot:
        return tr("blind spot");
    case ZOR_tonight_state::too_low:
        return tr("too low");
    case ZOR_tonight_state::not_available:
        break;
    }
    // Reached for not_available; with no default label in the switch, a compiler can warn when a
    // new state is not handled.
    return tr("not available");
}

void ZOR_tonight_model::set_targets(const QVector<ZOR_tonight_target> &targets)
{
    // A move under way works on the old targets: the new generation makes take_moved() drop its
    // result, and the flag makes its worker stop at the next batch.
    ++generation;
    if (moving_stale)
        *moving_stale = true;
    beginResetModel();
    // A million courses take a tenth of a second to free: a worker does it.
    QtConcurrent::run([old = std::move(table)] {});
    // No course is known yet, so only the name and the two coordinates can sort now; by other
    // columns the targets stand in the list's order. With the dark filter on no row passes until
    // answers exist.
    table = ZOR_tonight_table(targets);
    computed = 0;
    order = table.sorted(sort_column, sort_order == Qt::DescendingOrder);
    rows.clear();
    row_of_target.fill(-1, targets.size());
    for (int target : qAsConst(order)) {
        if (!table.accepts(target, filter))
            continue;
        row_of_target[target] = rows.size();
        rows << target;
    }
    endResetModel();
}

void ZOR_tonight_model::set_span(const ZOR_tonight_span &span)
{
    // The current instant goes back to the span's start, since the batches that follow are
    // answered for it. A move begun with the earlier span runs on, but its result no longer
    // matches the generation.
    ++generation;
    shared = span;
    current = span.from;
}

void ZOR_tonight_model::set_courses(int first, const QVector<ZOR_tonight_course> &batch_courses)
{
    // A batch must start on a batch boundary and stay within the targets. With 300 targets, 44
    // courses from 256 end at 299 and are taken; 45 would end at 300 and are ignored.
    const int last = first + int(batch_courses.size()) - 1;
    if (first < 0 || first % tonight_batch_rows != 0 || batch_courses.size() > tonight_batch_rows
        || last >= table.targets.size() || batch_courses.isEmpty())
        return;
    ++generation;
    const int batch = first / tonight_batch_rows;
    // Counts the difference, so a batch that replaces an earlier one is not counted twice: 128
    // courses over 128 known ones add 0.
    computed += batch_courses.size() - table.courses.at(batch).size();
    table.courses[batch] = batch_courses;
    // Answers are resized along with the courses: data() and the table's own functions dereference
    // an answer as soon as its course is known.
    QVector<ZOR_tonight_answer> &batch_answers = table.answers[batch];
    batch_answers.resize(batch_courses.size());
    for (int i = 0; i < batch_courses.size(); ++i)
        batch_answers[i] = tonight_answer(batch_courses.at(i), shared, current);
    // The batch's targets may be scattered through the sorted rows, so the change is announced for
    // all of them. The rows are not sorted again here; that waits for refresh().
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(rows.size() - 1, column_count - 1));
}

void ZOR_tonight_model::set_now(double now)
{
    // One move runs at a time. A request meanwhile only replaces the wanted instant, so of several
    // just the latest is worked out, when take_moved() finds it.
    if (moving.isRunning()) {
        wanted_now = now;
        return;
    }
    wanted_now.reset();
    // The worker's copy shares the data; the answers it makes are its own.
    ZOR_tonight_table moved_table = table;
    const ZOR_tonight_span span = shared;
    Moved moved;
    // The generation and the sorting asked for travel with the work, so that take_moved() can tell
    // what has changed since.
    moved.generation = generation;
    moved.now = now;
    moved.sort_column = sort_column;
    moved.descending = sort_order == Qt::DescendingOrder;
    // Each move gets a flag of its own, which its worker shares. Setting it later stops that
    // worker and not the next one.
    moving_stale = std::make_shared<std::atomic<bool>>(false);
    moving.setFuture(QtConcurrent::run([moved, moved_table, span, stale = moving_stale]() mutable {
        // The answers live on in the table: their heap is given back after a clear.
        mark_worker_heap();
        // A stopped move goes back without order or answers. That does no harm, as set_targets()
        // raised the generation before setting the flag and the result is dropped.
        if (!moved_table.answer_at(span, moved.now, *stale))
            return moved;
        moved.order = moved_table.sorted(moved.sort_column, moved.descending);
        moved.answers = moved_table.answers;
        return moved;
    }));
}

void ZOR_tonight_model::take_moved()
{
    // The empty future set below finishes too, without a result.
    if (!moving.future().isResultReadyAt(0))
        return;
    const Moved moved = moving.result();
    // The finished future would keep its result, a table's worth of answers.
    moving.setFuture(QFuture<Moved>());
    // A result of an older generation may not fit the present targets or courses, so neither its
    // instant nor its answers are taken.
    if (moved.generation == generation) {
        current = moved.now;
        // The answers must be in place before the rows are shown again, because the dark filter
        // reads them.
        table.answers = moved.answers;
        // Sorted by another column meanwhile: sorted again here, once.
        const bool same_order =
            moved.sort_column == sort_column && moved.descending == (sort_order == Qt::DescendingOrder);
        order = same_order ? moved.order : table.sorted(sort_column, sort_order == Qt::DescendingOrder);
        show_rows(order);
        // The name and the coordinates do not depend on the instant, so the range begins after
        // them.
        if (!rows.isEmpty())
            emit dataChanged(index(0, z_now_column), index(rows.size() - 1, column_count - 1));
    }
    // A waiting request is started even when this result was dropped. now_set() is then left to
    // the last move of the chain.
    if (wanted_now) {
        set_now(*wanted_now);
        return;
    }
    if (moved.generation == generation)
        emit now_set();
}

void ZOR_tonight_model::retranslate()
{
    // Headers and words are translated each time a view asks for them, so it is enough to make the
    // views ask again.
    emit headerDataChanged(Qt::Horizontal, 0, column_count - 1);
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(rows.size() - 1, column_count - 1));
}

void ZOR_tonight_model::set_dark_only(bool on)
{
    // Starts from the full order and not from the rows, since switching the filter off must bring
    // back rows it had removed.
    filter.dark_only = on;
    show_rows(order);
}

void ZOR_tonight_model::set_search(const QString &text)
{
    const QString search = text.trimmed();
    // A longer search keeps only rows the shorter one kept: typing a name
    // letter by letter looks at fewer and fewer rows.
    const bool narrower = search.contains(filter.search, Qt::CaseInsensitive);
    // Replaced only after the comparison above. Going from "ar" to "arc" filters the present rows;
    // going back to "ar" needs the full order, as the rows have already lost other names.
    filter.search = search;
    show_rows(narrower ? rows : order);
}

int ZOR_tonight_model::line_of_row(int row) const
{
    return row >= 0 && row < rows.size() ? table.targets.at(target_of(row)).line : -1;
}

int ZOR_tonight_model::row_of_line(int line) const
{
    // Targets keep the order of their lines.
    const QVector<ZOR_tonight_target> &targets = table.targets;
    const auto found = std::lower_bound(targets.cbegin(), targets.cend(), line,
                                        [](const ZOR_tonight_target &target, int wanted) { return target.line < wanted; });
    if (found == targets.cend() || found->line != line)
        return -1;
    return row_of_target.at(int(found - targets.cbegin()));
}

void ZOR_tonight_model::sort(int column, Qt::SortOrder new_order)
{
    // A column outside the table, such as -1, selects the now and next order. A move under way is
    // not restarted: take_moved() sees the different column or direction and sorts once more.
    sort_column = column >= 0 && column < column_count ? column : now_and_next;
    sort_order = new_order;
    refresh();
}

void ZOR_tonight_model::refresh()
{
    // Sorts in the calling thread, with the answers the table holds now. Needed after
    // set_courses(), which leaves the order as it was.
    order = table.sorted(sort_column, sort_order == Qt::DescendingOrder);
    show_rows(order);
}

// The candidates are taken by value because set_search() may pass the rows themselves, which are
// cleared below before the candidates are read for the last time.
void ZOR_tonight_model::show_rows(QVector<int> candidates)
{
    // Must come before the rows change, so that views can save their selection and current cell as
    // persistent indexes. Those are turned into targets here, while the old rows still tell which
    // target each one meant.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<int> targets_before;
    targets_before.reserve(before.size());
    for (const QModelIndex &index : before)
        targets_before << target_of(index.row());

    // The filter in the targets' own order, which is their texts' order in
    // memory too: several times faster than in the sorted order.
    QVector<bool> accepted(table.targets.size());
    for (int target : qAsConst(candidates))
        accepted[target] = true;
    for (int target = 0; target < accepted.size(); ++target)
        accepted[target] = accepted.at(target) && table.accepts(target, filter);
    rows.clear();
    row_of_target.fill(-1, table.targets.size());
    for (int target : qAsConst(candidates)) {
        if (!accepted.at(target))
            continue;
        row_of_target[target] = rows.size();
        rows << target;
    }

    // Each saved index follows its target: if row 5 held target 40 and that target is now in row
    // 2, the index moves to row 2, same column. A target filtered out gets an invalid index.
    // index() checks against rowCount(), so the new rows must be complete by now.
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const int row = row_of_target.at(targets_before.at(i));
        after << (row < 0 ? QModelIndex() : index(row, before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ZOR_tonight_model::rowCount(const QModelIndex &parent) const
{
    // The rows of a table have no children, so a valid parent has none; columnCount() does the
    // same.
    return parent.isValid() ? 0 : rows.size();
}

int ZOR_tonight_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QString ZOR_tonight_model::display_text(int target, int column) const
{
    // A name is shown cut as a list line is; the export writes it whole.
    if (column == name_column)
        return elided_line(table.targets.at(target).name, shown_line_chars);
    const ZOR_tonight_course *known = table.course(target);
    // These cells read the same in the table and in the export. That includes the cells without
    // figures: empty before the course arrives, and only the state given when there is no place of
    // date.
    if (column <= decl_column || column == state_column || !known || !known->available)
        return tonight_export_text(table, target, column);
    const ZOR_tonight_answer &a = *table.answer(target);
    if (is_tonight_time_column(column)) {
        const std::optional<double> instant = tonight_time_of(a, column);
        if (!instant)
            return QString();
        return when_text(current, column == enters_column ? minute_from(*instant) : *instant);
    }
    switch (column) {
    case z_now_column:
        return tonight_degrees_text(a.z_arcsec, 1) + QStringLiteral("°");
    case time_left_column: {
        if (a.state != ZOR_tonight_state::in_zone)
            return QString();
        // Here seconds_left is just the 24 h cap and not a real time left, so words are shown
        // instead.
        if (!a.leaves)
            return tr("24 h or more");
        // Whole minutes, rounded down, with the minutes padded to two digits: 3930 s is 65 min,
        // shown as 1 h 05 min.
        const int minutes = int(a.seconds_left / 60);
        return tr("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    case culmination_z_column:
        return tonight_degrees_text(a.culmination_z_arcsec, 1) + QStringLiteral("°");
    case dark_minutes_column:
        return QString::number(int(a.dark_minutes));
    case moon_distance_column:
        return a.moon_arcsec ? tonight_degrees_text(*a.moon_arcsec, 0) + QStringLiteral("°") : QString();
    case moon_lit_column:
        return a.moon_lit_fraction ? QStringLiteral("%1 %").arg(std::lround(*a.moon_lit_fraction * 100)) : QString();
    case airmass_column:
        // A dash marks a target below the horizon; the export leaves that field empty.
        return a.airmass ? QString::number(*a.airmass, 'f', 2) : QStringLiteral("—");
    case least_airmass_column:
        return a.least_airmass ? QString::number(a.least_airmass->value, 'f', 2) : QString();
    case parallactic_column:
        return QString::number(a.parallactic_degrees, 'f', 1) + QStringLiteral("°");
    case fastest_azimuth_column:
        return a.fastest_azimuth_degrees_per_second
                   ? tr("%1°/s").arg(*a.fastest_azimuth_degrees_per_second, 0, 'f', 3)
                   : QString();
    default:
        return QString();
    }
}

QVariant ZOR_tonight_model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const int target = target_of(index.row());
    const ZOR_tonight_course *computed_course = table.course(target);
    const bool known = computed_course && computed_course->available;
    switch (role) {
    case Qt::DisplayRole:
        return display_text(target, index.column());
    case Qt::ToolTipRole: {
        // Only time columns give an instant, so the other cells have no tooltip. It shows the full
        // local date and time.
        const std::optional<double> instant = known ? tonight_time_of(*table.answer(target), index.column()) : std::nullopt;
        return instant ? QDateTime::fromSecsSinceEpoch(qint64(*instant)).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                       : QVariant();
    }
    case sort_role: {
        const std::optional<double> key = table.sort_key(target, index.column());
        return key ? QVariant(*key) : QVariant();
    }
    case state_role:
        // Given also for a target that is not available; empty only until its course has arrived.
        return computed_course ? QVariant(int(table.answer(target)->state)) : QVariant();
    case leaving_soon_role:
        return known && leaving_soon(*table.answer(target));
    case export_role:
        return tonight_export_text(table, target, index.column());
    default:
        return QVariant();
    }
}

ZOR_tonight_model::Snapshot ZOR_tonight_model::snapshot() const
{
    // Qt's containers share their data until one side changes, so this copies little. The headers
    // are taken as texts now, in the language installed at this moment.
    Snapshot taken{{}, table, rows};
    for (int column = 0; column < column_count; ++column)
        taken.headers << headerData(column, Qt::Horizontal).toString();
    return taken;
}

QVariant ZOR_tonight_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles are left to Qt's defaults, which number the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case name_column:
        return tr("Name");
    case ra_column:
        return tr("R.A.");
    case decl_column:
        return tr("Decl.");
    case z_now_column:
        return tr("Z now");
    case state_column:
        return tr("Now");
    case enters_column:
        return tr("Enters zone");
    case leaves_column:
        return tr("Leaves zone");
    case time_left_column:
        return tr("Time left");
    case culmination_column:
        return tr("Culmination");
    case culmination_z_column:
        return tr("Z at culmination");
    case dark_minutes_column:
        return tr("Dark min");
    case moon_distance_column:
        return tr("Moon away");
    case moon_lit_column:
        return tr("Moon lit");
    case airmass_column:
        return tr("Airmass");
    case least_airmass_column:
        return tr("Least airmass");
    case least_airmass_at_column:
        return tr("Least airmass at");
    case parallactic_column:
        return tr("Par. angle");
    case fastest_azimuth_column:
        return tr("Max az. speed");
    default:
        return QVariant();
    }
}
