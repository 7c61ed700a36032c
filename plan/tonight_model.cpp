#include "plan/tonight_model.h"

#include "astro/apparent.h"
#include "astro/zor_object.h"
#include "list/lst_format.h"
#include "plan/plan_texts.h"

#include <QDateTime>
#include <QHash>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

bool is_time_column(int column)
{
    return column == ZOR_tonight_model::enters_column || column == ZOR_tonight_model::leaves_column
           || column == ZOR_tonight_model::culmination_column;
}

std::optional<double> time_of(const ZOR_tonight_answer &answer, int column)
{
    switch (column) {
    case ZOR_tonight_model::enters_column:
        return answer.enters;
    case ZOR_tonight_model::leaves_column:
        return answer.leaves;
    case ZOR_tonight_model::culmination_column:
        return answer.culmination;
    default:
        return std::nullopt;
    }
}

QString degrees_text(double arcsec, int decimals)
{
    return QString::number(arcsec / 3600, 'f', decimals);
}

// The local time with its offset from UTC, to the second. Finding the offset
// is the slow part, and a table of many rows asks for the same few quarter
// hours again and again: offsets change only at whole quarter hours.
QString iso_time(double instant)
{
    constexpr qint64 quarter_hour = 15 * 60;
    thread_local QHash<qint64, int> offsets;
    const qint64 second = qint64(std::floor(instant));
    const qint64 quarter = second >= 0 ? second / quarter_hour : (second - quarter_hour + 1) / quarter_hour;
    auto known = offsets.constFind(quarter);
    if (known == offsets.constEnd()) {
        // Bounded: a long run of distant times starts afresh.
        if (offsets.size() > 4096)
            offsets.clear();
        known = offsets.insert(quarter, QDateTime::fromSecsSinceEpoch(second).offsetFromUtc());
    }
    return QDateTime::fromSecsSinceEpoch(second, Qt::OffsetFromUTC, *known).toString(Qt::ISODate);
}

const double leaving_soon_seconds = 10 * 60;

bool leaving_soon(const ZOR_tonight_answer &answer)
{
    return answer.state == ZOR_tonight_state::in_zone && answer.leaves && answer.seconds_left < leaving_soon_seconds;
}

// Now and next: in the zone by time left, then entering by entry time, then
// the rest in the list's order (the target's index keeps it).
std::pair<int, double> now_and_next_key(const ZOR_tonight_course *course, const ZOR_tonight_answer *answer, int target)
{
    if (course && course->available) {
        if (answer->state == ZOR_tonight_state::in_zone)
            return {0, answer->seconds_left};
        if (answer->enters)
            return {1, *answer->enters};
    }
    return {2, double(target)};
}

} // namespace

QString tonight_export_text(const ZOR_tonight_target &target, const ZOR_tonight_course *course,
                            const ZOR_tonight_answer *answer, int column)
{
    switch (column) {
    case ZOR_tonight_model::name_column:
        return elided_line(target.name, shown_line_chars);
    case ZOR_tonight_model::ra_column:
        return target.ra_text;
    case ZOR_tonight_model::decl_column:
        return target.decl_text;
    default:
        break;
    }
    if (!course)
        return QString();
    const ZOR_tonight_answer &a = *answer;
    if (column == ZOR_tonight_model::state_column)
        return ZOR_tonight_model::state_text(a.state);
    if (!course->available)
        return QString();
    if (is_time_column(column)) {
        const std::optional<double> instant = time_of(a, column);
        return instant ? iso_time(*instant) : QString();
    }
    switch (column) {
    case ZOR_tonight_model::z_now_column:
        return degrees_text(a.z_arcsec, 1);
    case ZOR_tonight_model::time_left_column:
        return a.state == ZOR_tonight_state::in_zone ? QString::number(int(a.seconds_left / 60)) : QString();
    case ZOR_tonight_model::culmination_z_column:
        return degrees_text(a.culmination_z_arcsec, 1);
    case ZOR_tonight_model::dark_minutes_column:
        return QString::number(int(a.dark_minutes));
    case ZOR_tonight_model::moon_distance_column:
        return a.moon_arcsec ? degrees_text(*a.moon_arcsec, 0) : QString();
    case ZOR_tonight_model::moon_lit_column:
        return a.moon_lit_fraction ? QString::number(std::lround(*a.moon_lit_fraction * 100)) : QString();
    default:
        return QString();
    }
}


ZOR_tonight_model::ZOR_tonight_model(QObject *parent) : QAbstractTableModel(parent)
{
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
    return tr("not available");
}

void ZOR_tonight_model::set_targets(const QVector<ZOR_tonight_target> &new_targets)
{
    beginResetModel();
    // A million courses take a tenth of a second to free: a worker does it.
    QtConcurrent::run([old_targets = std::move(targets), old_courses = std::move(courses),
                       old_answers = std::move(answers)] {});
    targets = new_targets;
    const int batch_count = (targets.size() + tonight_batch_rows - 1) / tonight_batch_rows;
    courses = QVector<QVector<ZOR_tonight_course>>(batch_count);
    answers = QVector<QVector<ZOR_tonight_answer>>(batch_count);
    computed = 0;
    row_of_target.fill(-1, targets.size());
    rows.clear();
    for (int target : sorted_targets()) {
        if (!accepted(target))
            continue;
        row_of_target[target] = rows.size();
        rows << target;
    }
    endResetModel();
}

void ZOR_tonight_model::set_span(const ZOR_tonight_span &span)
{
    shared = span;
    current = span.from;
}

void ZOR_tonight_model::set_courses(int first, const QVector<ZOR_tonight_course> &batch_courses)
{
    const int last = first + int(batch_courses.size()) - 1;
    if (first < 0 || first % tonight_batch_rows != 0 || batch_courses.size() > tonight_batch_rows
        || last >= targets.size() || batch_courses.isEmpty())
        return;
    const int batch = first / tonight_batch_rows;
    computed += batch_courses.size() - courses.at(batch).size();
    courses[batch] = batch_courses;
    QVector<ZOR_tonight_answer> &batch_answers = answers[batch];
    batch_answers.resize(batch_courses.size());
    for (int i = 0; i < batch_courses.size(); ++i)
        batch_answers[i] = tonight_answer(batch_courses.at(i), shared, current);
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(rows.size() - 1, column_count - 1));
}

void ZOR_tonight_model::set_now(double now)
{
    current = now;
    for (int batch = 0; batch < courses.size(); ++batch) {
        const QVector<ZOR_tonight_course> &batch_courses = courses.at(batch);
        QVector<ZOR_tonight_answer> &batch_answers = answers[batch];
        for (int i = 0; i < batch_courses.size(); ++i)
            batch_answers[i] = tonight_answer(batch_courses.at(i), shared, now);
    }
    if (!rows.isEmpty())
        emit dataChanged(index(0, z_now_column), index(rows.size() - 1, column_count - 1));
}

void ZOR_tonight_model::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, column_count - 1);
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(rows.size() - 1, column_count - 1));
}

void ZOR_tonight_model::set_dark_only(bool on)
{
    dark_only = on;
    refresh();
}

void ZOR_tonight_model::set_search(const QString &text)
{
    search = text.trimmed();
    refresh();
}

const ZOR_tonight_course *ZOR_tonight_model::course(int target) const
{
    const QVector<ZOR_tonight_course> &batch = courses.at(target / tonight_batch_rows);
    const int at = target % tonight_batch_rows;
    return at < batch.size() ? &batch.at(at) : nullptr;
}

const ZOR_tonight_answer &ZOR_tonight_model::answer(int target) const
{
    return answers.at(target / tonight_batch_rows).at(target % tonight_batch_rows);
}

int ZOR_tonight_model::line_of_row(int row) const
{
    return row >= 0 && row < rows.size() ? targets.at(target_of(row)).line : -1;
}

int ZOR_tonight_model::row_of_line(int line) const
{
    // Targets keep the order of their lines.
    const auto found = std::lower_bound(targets.cbegin(), targets.cend(), line,
                                        [](const ZOR_tonight_target &target, int wanted) { return target.line < wanted; });
    if (found == targets.cend() || found->line != line)
        return -1;
    return row_of_target.at(int(found - targets.cbegin()));
}

bool ZOR_tonight_model::observable_in_dark(int row) const
{
    if (row < 0 || row >= rows.size())
        return false;
    const int target = target_of(row);
    return course(target) && answer(target).observable_in_dark;
}

bool ZOR_tonight_model::accepted(int target) const
{
    if (dark_only && !(course(target) && answer(target).observable_in_dark))
        return false;
    return search.isEmpty() || targets.at(target).name.contains(search, Qt::CaseInsensitive);
}

void ZOR_tonight_model::sort(int column, Qt::SortOrder new_order)
{
    sort_column = column >= 0 && column < column_count ? column : now_and_next;
    sort_order = new_order;
    refresh();
}

QVector<int> ZOR_tonight_model::sorted_targets() const
{
    QVector<int> order(targets.size());
    std::iota(order.begin(), order.end(), 0);
    if (sort_column == now_and_next) {
        QVector<std::pair<int, double>> keys(targets.size());
        for (int t = 0; t < targets.size(); ++t) {
            const ZOR_tonight_course *known = course(t);
            keys[t] = now_and_next_key(known, known ? &answer(t) : nullptr, t);
        }
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
        return order;
    }
    auto known_end = order.end();
    if (sort_column == name_column) {
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return QString::compare(targets.at(a).name, targets.at(b).name, Qt::CaseInsensitive) < 0;
        });
    } else {
        QVector<double> keys(targets.size());
        for (int t = 0; t < targets.size(); ++t)
            keys[t] = sort_key(t, sort_column).value_or(std::numeric_limits<double>::quiet_NaN());
        known_end = std::stable_partition(order.begin(), order.end(), [&keys](int t) { return !std::isnan(keys.at(t)); });
        std::stable_sort(order.begin(), known_end, [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
    }
    // Unknown stay last, in the list's order.
    if (sort_order == Qt::DescendingOrder)
        std::reverse(order.begin(), known_end);
    return order;
}

void ZOR_tonight_model::refresh()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<int> targets_before;
    targets_before.reserve(before.size());
    for (const QModelIndex &index : before)
        targets_before << target_of(index.row());

    rows.clear();
    row_of_target.fill(-1, targets.size());
    for (int target : sorted_targets()) {
        if (!accepted(target))
            continue;
        row_of_target[target] = rows.size();
        rows << target;
    }

    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const int row = row_of_target.at(targets_before.at(i));
        after << (row < 0 ? QModelIndex() : index(row, before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::optional<double> ZOR_tonight_model::sort_key(int target, int column) const
{
    const ZOR_tonight_target &line = targets.at(target);
    if (column == ra_column)
        return line.ra_sec;
    if (column == decl_column)
        return line.decl_arcsec;
    const ZOR_tonight_course *known = course(target);
    if (!known)
        return std::nullopt;
    const ZOR_tonight_answer &a = answer(target);
    if (column == state_column)
        return double(a.state);
    if (!known->available)
        return std::nullopt;
    switch (column) {
    case z_now_column:
        return a.z_arcsec;
    case enters_column:
    case leaves_column:
    case culmination_column:
        return time_of(a, column);
    case time_left_column:
        // Empty, as shown, out of the zone.
        return a.state == ZOR_tonight_state::in_zone ? std::optional<double>(a.seconds_left) : std::nullopt;
    case culmination_z_column:
        return a.culmination_z_arcsec;
    case dark_minutes_column:
        return a.dark_minutes;
    case moon_distance_column:
        return a.moon_arcsec;
    case moon_lit_column:
        return a.moon_lit_fraction;
    default:
        return std::nullopt;
    }
}

int ZOR_tonight_model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

int ZOR_tonight_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QString ZOR_tonight_model::display_text(int target, int column) const
{
    const ZOR_tonight_course *known = course(target);
    if (column <= decl_column || column == state_column || !known || !known->available)
        return tonight_export_text(targets.at(target), known, known ? &answer(target) : nullptr, column);
    const ZOR_tonight_answer &a = answer(target);
    if (is_time_column(column)) {
        const std::optional<double> instant = time_of(a, column);
        return instant ? when_text(current, *instant) : QString();
    }
    switch (column) {
    case z_now_column:
        return degrees_text(a.z_arcsec, 1) + QStringLiteral("°");
    case time_left_column: {
        if (a.state != ZOR_tonight_state::in_zone)
            return QString();
        if (!a.leaves)
            return tr("24 h or more");
        const int minutes = int(a.seconds_left / 60);
        return tr("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    case culmination_z_column:
        return degrees_text(a.culmination_z_arcsec, 1) + QStringLiteral("°");
    case dark_minutes_column:
        return QString::number(int(a.dark_minutes));
    case moon_distance_column:
        return a.moon_arcsec ? degrees_text(*a.moon_arcsec, 0) + QStringLiteral("°") : QString();
    case moon_lit_column:
        return a.moon_lit_fraction ? QStringLiteral("%1 %").arg(std::lround(*a.moon_lit_fraction * 100)) : QString();
    default:
        return QString();
    }
}

QVariant ZOR_tonight_model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const int target = target_of(index.row());
    const ZOR_tonight_course *computed_course = course(target);
    const bool known = computed_course && computed_course->available;
    switch (role) {
    case Qt::DisplayRole:
        return display_text(target, index.column());
    case Qt::ToolTipRole: {
        const std::optional<double> instant = known ? time_of(answer(target), index.column()) : std::nullopt;
        return instant ? QDateTime::fromSecsSinceEpoch(qint64(*instant)).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                       : QVariant();
    }
    case sort_role: {
        const std::optional<double> key = sort_key(target, index.column());
        return key ? QVariant(*key) : QVariant();
    }
    case state_role:
        return computed_course ? QVariant(int(answer(target).state)) : QVariant();
    case leaving_soon_role:
        return known && leaving_soon(answer(target));
    case export_role:
        return tonight_export_text(targets.at(target), computed_course,
                                   computed_course ? &answer(target) : nullptr, index.column());
    default:
        return QVariant();
    }
}

ZOR_tonight_model::Snapshot ZOR_tonight_model::snapshot() const
{
    Snapshot taken{{}, targets, courses, answers, rows};
    for (int column = 0; column < column_count; ++column)
        taken.headers << headerData(column, Qt::Horizontal).toString();
    return taken;
}

QVariant ZOR_tonight_model::headerData(int section, Qt::Orientation orientation, int role) const
{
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
    default:
        return QVariant();
    }
}
