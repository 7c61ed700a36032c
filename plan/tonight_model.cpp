#include "plan/tonight_model.h"

#include "astro/apparent.h"
#include "astro/zor_object.h"
#include "list/lst_format.h"
#include "plan/plan_texts.h"

#include <QDateTime>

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

// The local time with its offset from UTC, to the second.
QString iso_time(double instant)
{
    QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(std::floor(instant)));
    local.setOffsetFromUtc(local.offsetFromUtc());
    return local.toString(Qt::ISODate);
}

} // namespace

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
    targets = new_targets;
    order.clear();
    row_of_target.clear();
    batches.clear();
    batches.resize((targets.size() + tonight_batch_rows - 1) / tonight_batch_rows);
    computed = 0;
    endResetModel();
}

void ZOR_tonight_model::set_span(const ZOR_tonight_span &span)
{
    shared = span;
    current = span.from;
}

void ZOR_tonight_model::set_courses(int first, const QVector<ZOR_tonight_course> &courses)
{
    const int last = first + int(courses.size()) - 1;
    if (first < 0 || first % tonight_batch_rows != 0 || courses.size() > tonight_batch_rows || last >= targets.size()
        || courses.isEmpty())
        return;
    Batch &batch = batches[first / tonight_batch_rows];
    computed += courses.size() - batch.courses.size();
    batch.courses = courses;
    batch.answers.resize(courses.size());
    for (int i = 0; i < courses.size(); ++i)
        batch.answers[i] = tonight_answer(courses.at(i), shared, current);
    if (order.isEmpty())
        emit dataChanged(index(first, 0), index(last, column_count - 1));
    else
        emit dataChanged(index(0, 0), index(targets.size() - 1, column_count - 1));
}

void ZOR_tonight_model::set_now(double now)
{
    current = now;
    for (Batch &batch : batches)
        for (int i = 0; i < batch.courses.size(); ++i)
            batch.answers[i] = tonight_answer(batch.courses.at(i), shared, now);
    if (!targets.isEmpty())
        emit dataChanged(index(0, z_now_column), index(targets.size() - 1, column_count - 1));
}

void ZOR_tonight_model::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, column_count - 1);
    if (!targets.isEmpty())
        emit dataChanged(index(0, 0), index(targets.size() - 1, column_count - 1));
}

const ZOR_tonight_course *ZOR_tonight_model::course(int target) const
{
    const Batch &batch = batches.at(target / tonight_batch_rows);
    const int at = target % tonight_batch_rows;
    return at < batch.courses.size() ? &batch.courses.at(at) : nullptr;
}

const ZOR_tonight_answer &ZOR_tonight_model::answer(int target) const
{
    return batches.at(target / tonight_batch_rows).answers.at(target % tonight_batch_rows);
}

int ZOR_tonight_model::line_of_row(int row) const
{
    return row >= 0 && row < targets.size() ? targets.at(target_of(row)).line : -1;
}

int ZOR_tonight_model::row_of_line(int line) const
{
    // Rows keep the order of their lines.
    const auto found = std::lower_bound(targets.cbegin(), targets.cend(), line,
                                        [](const ZOR_tonight_target &target, int wanted) { return target.line < wanted; });
    if (found == targets.cend() || found->line != line)
        return -1;
    const int target = int(found - targets.cbegin());
    return row_of_target.isEmpty() ? target : row_of_target.at(target);
}

void ZOR_tonight_model::sort(int column, Qt::SortOrder new_order)
{
    sort_column = column;
    sort_order = new_order;
    resort();
}

void ZOR_tonight_model::resort()
{
    if (sort_column < 0 && order.isEmpty())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<int> targets_before;
    for (const QModelIndex &index : before)
        targets_before << target_of(index.row());

    if (sort_column < 0) {
        order.clear();
        row_of_target.clear();
    } else {
        order.resize(targets.size());
        std::iota(order.begin(), order.end(), 0);
        if (sort_column == name_column) {
            std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
                return QString::compare(targets.at(a).name, targets.at(b).name, Qt::CaseInsensitive) < 0;
            });
        } else {
            QVector<double> keys(targets.size());
            for (int t = 0; t < targets.size(); ++t)
                keys[t] = sort_key(t, sort_column).value_or(std::numeric_limits<double>::quiet_NaN());
            // Unknown (NaN) after everything known.
            std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
                return !std::isnan(keys.at(a)) && (std::isnan(keys.at(b)) || keys.at(a) < keys.at(b));
            });
        }
        if (sort_order == Qt::DescendingOrder)
            std::reverse(order.begin(), order.end());
        row_of_target.resize(targets.size());
        for (int row = 0; row < order.size(); ++row)
            row_of_target[order.at(row)] = row;
    }

    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
        const int target = targets_before.at(i);
        after << index(row_of_target.isEmpty() ? target : row_of_target.at(target), before.at(i).column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool ZOR_tonight_model::observable_in_dark(int row) const
{
    if (row < 0 || row >= targets.size())
        return false;
    const int target = target_of(row);
    return course(target) && answer(target).observable_in_dark;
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
        return a.seconds_left;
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
    return parent.isValid() ? 0 : targets.size();
}

int ZOR_tonight_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QString ZOR_tonight_model::display_text(int target, int column) const
{
    const ZOR_tonight_target &line = targets.at(target);
    switch (column) {
    case name_column:
        // Laid out whole, a name of megabytes would hold up every repaint.
        return elided_line(line.name, shown_line_chars);
    case ra_column:
        return line.ra_text;
    case decl_column:
        return line.decl_text;
    default:
        break;
    }
    const ZOR_tonight_course *known = course(target);
    if (!known)
        return QString();
    const ZOR_tonight_answer &a = answer(target);
    if (column == state_column)
        return state_text(a.state);
    if (!known->available)
        return QString();
    if (is_time_column(column)) {
        const std::optional<double> instant = time_of(a, column);
        return instant ? clock_text(*instant) : QString();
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

QString ZOR_tonight_model::export_text(int target, int column) const
{
    const ZOR_tonight_course *known = course(target);
    if (column <= decl_column || column == state_column || !known || !known->available)
        return display_text(target, column);
    const ZOR_tonight_answer &a = answer(target);
    if (is_time_column(column)) {
        const std::optional<double> instant = time_of(a, column);
        return instant ? iso_time(*instant) : QString();
    }
    switch (column) {
    case z_now_column:
        return degrees_text(a.z_arcsec, 1);
    case time_left_column:
        return a.state == ZOR_tonight_state::in_zone ? QString::number(int(a.seconds_left / 60)) : QString();
    case culmination_z_column:
        return degrees_text(a.culmination_z_arcsec, 1);
    case dark_minutes_column:
        return QString::number(int(a.dark_minutes));
    case moon_distance_column:
        return a.moon_arcsec ? degrees_text(*a.moon_arcsec, 0) : QString();
    case moon_lit_column:
        return a.moon_lit_fraction ? QString::number(std::lround(*a.moon_lit_fraction * 100)) : QString();
    default:
        return QString();
    }
}

QVariant ZOR_tonight_model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= targets.size())
        return QVariant();
    const int row = target_of(index.row());
    const ZOR_tonight_course *computed_course = course(row);
    const bool known = computed_course && computed_course->available;
    switch (role) {
    case Qt::DisplayRole:
        return display_text(row, index.column());
    case Qt::ToolTipRole: {
        const std::optional<double> instant = known ? time_of(answer(row), index.column()) : std::nullopt;
        return instant ? QDateTime::fromSecsSinceEpoch(qint64(*instant)).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                       : QVariant();
    }
    case sort_role: {
        const std::optional<double> key = sort_key(row, index.column());
        return key ? QVariant(*key) : QVariant();
    }
    case state_role:
        return computed_course ? QVariant(int(answer(row).state)) : QVariant();
    case export_role:
        return export_text(row, index.column());
    default:
        return QVariant();
    }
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

// ---- The table as shown ------------------------------------------------------

ZOR_tonight_proxy::ZOR_tonight_proxy(ZOR_tonight_model *model, QObject *parent)
    : QSortFilterProxyModel(parent), model(model)
{
    setDynamicSortFilter(false);
    setSourceModel(model);
}

void ZOR_tonight_proxy::set_dark_only(bool on)
{
    dark_only = on;
    invalidateFilter();
}

void ZOR_tonight_proxy::set_search(const QString &text)
{
    search = text.trimmed();
    invalidateFilter();
}

void ZOR_tonight_proxy::refresh()
{
    model->resort();
    invalidateFilter();
}

void ZOR_tonight_proxy::sort(int column, Qt::SortOrder order)
{
    model->sort(column, order);
}

bool ZOR_tonight_proxy::filterAcceptsRow(int source_row, const QModelIndex &) const
{
    if (dark_only && !model->observable_in_dark(source_row))
        return false;
    return search.isEmpty()
           || model->data(model->index(source_row, ZOR_tonight_model::name_column)).toString().contains(
               search, Qt::CaseInsensitive);
}
