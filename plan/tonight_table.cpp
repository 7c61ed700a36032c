/*
 * Holds the targets with their courses and answers in batches of equal size, and works out sort
 * keys, orders, filter decisions and export texts from them. A target's index leads to its batch
 * and its place there, and a batch stays empty until its courses arrive, so lookups can give null.
 * Answers are kept the same length as the courses of their batch, which lets the code here check
 * the course and then read the answer. Sorting gives target indices and leaves the data in place,
 * so a worker can sort its own copy and hand back just the order.
 */
#include "plan/tonight_table.h"

#include "plan/tonight_model.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using Columns = ZOR_tonight_columns;

// The local time with its offset from UTC, to the second. Finding the offset
// is the slow part, and a table of many rows asks for the same few quarter
// hours again and again: offsets change only at whole quarter hours.
QString iso_time(double instant)
{
    constexpr qint64 quarter_hour = 15 * 60;
    // One cache for each thread, so that an export on a worker and the window's thread need no
    // lock.
    thread_local QHash<qint64, int> offsets;
    const qint64 second = qint64(std::floor(instant));
    // Division in C++ rounds toward zero, so times before 1970 are shifted to round down: second
    // -1 gives -900 / 900 = -1 and second -901 gives -2. Otherwise the quarter hours on both sides
    // of zero would share one entry.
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

// Now and next: in the zone by time left, then entering by entry time, then
// the rest in the list's order (the target's index keeps it).
std::pair<int, double> now_and_next_key(const ZOR_tonight_course *course, const ZOR_tonight_answer *answer, int target)
{
    // Pairs compare by group first, then by number: 600 s left (0, 600) comes before 7200 s left
    // (0, 7200), then any entry time (1, ...), then the rest. The answer is read only once the
    // course is known, as both are null before that.
    if (course && course->available) {
        if (answer->state == ZOR_tonight_state::in_zone)
            return {0, answer->seconds_left};
        if (answer->enters)
            return {1, *answer->enters};
    }
    return {2, double(target)};
}

} // namespace

// Must name the same columns as tonight_time_of(). The display and export texts return early for
// these columns, so one listed here without an instant there would stay blank.
bool is_tonight_time_column(int column)
{
    return column == Columns::enters_column || column == Columns::leaves_column
           || column == Columns::culmination_column || column == Columns::least_airmass_at_column;
}

// None means either that the target has no such time or that the column holds no times; the
// tooltip relies on the second.
std::optional<double> tonight_time_of(const ZOR_tonight_answer &answer, int column)
{
    switch (column) {
    case Columns::enters_column:
        return answer.enters;
    case Columns::leaves_column:
        return answer.leaves;
    case Columns::culmination_column:
        return answer.culmination;
    case Columns::least_airmass_at_column:
        return answer.least_airmass ? std::optional<double>(answer.least_airmass->instant) : std::nullopt;
    default:
        return std::nullopt;
    }
}

QString tonight_degrees_text(double arcsec, int decimals)
{
    // An angle in arcseconds, 3600 to the degree: 162000 with one decimal gives 45.0. The decimal
    // sign is a point in every locale.
    return QString::number(arcsec / 3600, 'f', decimals);
}

// The number of batches is rounded up: 300 targets give 427 / 128 = 3, and no targets give 0. The
// answers take their size from the courses, so the class must declare courses before answers.
ZOR_tonight_table::ZOR_tonight_table(const QVector<ZOR_tonight_target> &targets)
    : targets(targets), courses((targets.size() + tonight_batch_rows - 1) / tonight_batch_rows),
      answers(courses.size())
{
}

const ZOR_tonight_course *ZOR_tonight_table::course(int target) const
{
    // Target 300 is at place 44 of batch 2. A batch that has not arrived is empty, so any place in
    // it gives null. The pointer leads into the batch and holds only until that batch is changed.
    const QVector<ZOR_tonight_course> &batch = courses.at(target / tonight_batch_rows);
    const int at = target % tonight_batch_rows;
    return at < batch.size() ? &batch.at(at) : nullptr;
}

const ZOR_tonight_answer *ZOR_tonight_table::answer(int target) const
{
    const QVector<ZOR_tonight_answer> &batch = answers.at(target / tonight_batch_rows);
    const int at = target % tonight_batch_rows;
    return at < batch.size() ? &batch.at(at) : nullptr;
}

// The flag is looked at once for each batch, so a stop takes effect after at most one batch more.
// On false the earlier batches are at the new instant and the later ones are not, so the caller
// must drop this table's answers.
bool ZOR_tonight_table::answer_at(const ZOR_tonight_span &span, double now, const std::atomic<bool> &stop)
{
    for (int batch = 0; batch < courses.size(); ++batch) {
        if (stop)
            return false;
        const QVector<ZOR_tonight_course> &batch_courses = courses.at(batch);
        // Writing through this reference detaches the vector from copies that share it: the
        // model's answers stay as they were while a worker fills its own.
        QVector<ZOR_tonight_answer> &batch_answers = answers[batch];
        batch_answers.resize(batch_courses.size());
        for (int i = 0; i < batch_courses.size(); ++i)
            batch_answers[i] = tonight_answer(batch_courses.at(i), span, now);
    }
    return true;
}

std::optional<double> ZOR_tonight_table::sort_key(int target, int column) const
{
    const ZOR_tonight_target &line = targets.at(target);
    // The coordinates come from the list itself, so these columns sort before any course has
    // arrived.
    if (column == Columns::ra_column)
        return line.ra_sec;
    if (column == Columns::decl_column)
        return line.decl_arcsec;
    const ZOR_tonight_course *known = course(target);
    if (!known)
        return std::nullopt;
    const ZOR_tonight_answer &a = *answer(target);
    // Comes before the check for a place of date, so that targets without one still sort by state,
    // after in zone (0), blind spot (1) and too low (2).
    if (column == Columns::state_column)
        return double(a.state);
    if (!known->available)
        return std::nullopt;
    switch (column) {
    case Columns::z_now_column:
        return a.z_arcsec;
    case Columns::enters_column:
    case Columns::leaves_column:
    case Columns::culmination_column:
    case Columns::least_airmass_at_column:
        return tonight_time_of(a, column);
    case Columns::time_left_column:
        // Empty, as shown, out of the zone.
        return a.state == ZOR_tonight_state::in_zone ? std::optional<double>(a.seconds_left) : std::nullopt;
    case Columns::culmination_z_column:
        return a.culmination_z_arcsec;
    case Columns::dark_minutes_column:
        return a.dark_minutes;
    case Columns::moon_distance_column:
        return a.moon_arcsec;
    case Columns::moon_lit_column:
        return a.moon_lit_fraction;
    case Columns::airmass_column:
        return a.airmass;
    case Columns::least_airmass_column:
        return a.least_airmass ? std::optional<double>(a.least_airmass->value) : std::nullopt;
    case Columns::parallactic_column:
        return a.parallactic_degrees;
    case Columns::fastest_azimuth_column:
        return a.fastest_azimuth_degrees_per_second;
    // Names end here too, as they have no number; sorted() compares their texts instead.
    default:
        return std::nullopt;
    }
}

QVector<int> ZOR_tonight_table::sorted(int column, bool descending) const
{
    QVector<int> order(targets.size());
    std::iota(order.begin(), order.end(), 0);
    // The direction is ignored for this order. The keys are taken once for each target, not again
    // in each comparison.
    if (column == Columns::now_and_next) {
        QVector<std::pair<int, double>> keys(targets.size());
        for (int t = 0; t < targets.size(); ++t)
            keys[t] = now_and_next_key(course(t), answer(t), t);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
        return order;
    }
    // Stays at the end for names, which are always known, so a descending sort then reverses the
    // whole order.
    auto known_end = order.end();
    if (column == Columns::name_column) {
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return QString::compare(targets.at(a).name, targets.at(b).name, Qt::CaseInsensitive) < 0;
        });
    } else {
        // NaN stands for an unknown key. Such targets must be moved behind the others before
        // sorting, because NaN compares false with everything and would break the order
        // std::stable_sort needs. With keys 3, none and 1 the order is 2, 0, 1 ascending and 0, 2,
        // 1 descending.
        QVector<double> keys(targets.size());
        for (int t = 0; t < targets.size(); ++t)
            keys[t] = sort_key(t, column).value_or(std::numeric_limits<double>::quiet_NaN());
        known_end = std::stable_partition(order.begin(), order.end(), [&keys](int t) { return !std::isnan(keys.at(t)); });
        std::stable_sort(order.begin(), known_end, [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
    }
    // Unknown stay last, in the list's order.
    if (descending)
        std::reverse(order.begin(), known_end);
    // Targets with equal keys follow the list ascending and run against it descending, since the
    // known part is reversed as a whole.
    return order;
}

bool ZOR_tonight_table::accepts(int target, const ZOR_tonight_filter &filter) const
{
    if (filter.dark_only) {
        const ZOR_tonight_answer *known = answer(target);
        // A target not yet answered is left out, so with this filter on rows appear only after
        // their courses have arrived and the rows are filtered again.
        if (!known || !known->observable_in_dark)
            return false;
    }
    return filter.search.isEmpty() || targets.at(target).name.contains(filter.search, Qt::CaseInsensitive);
}

QString tonight_export_text(const ZOR_tonight_table &table, int target, int column)
{
    // The order of the checks decides what is written: the list's own texts need no course, the
    // state needs one, and the figures need a place of date as well. Whatever is missing becomes
    // an empty text.
    const ZOR_tonight_target &line = table.targets.at(target);
    switch (column) {
    case Columns::name_column:
        return line.name;
    case Columns::ra_column:
        return line.ra_text;
    case Columns::decl_column:
        return line.decl_text;
    default:
        break;
    }
    const ZOR_tonight_course *course = table.course(target);
    if (!course)
        return QString();
    const ZOR_tonight_answer &a = *table.answer(target);
    // The words are the model's, in the language installed, so the table and the export agree.
    if (column == Columns::state_column)
        return ZOR_tonight_model::state_text(a.state);
    if (!course->available)
        return QString();
    if (is_tonight_time_column(column)) {
        const std::optional<double> instant = tonight_time_of(a, column);
        return instant ? iso_time(*instant) : QString();
    }
    switch (column) {
    case Columns::z_now_column:
        return tonight_degrees_text(a.z_arcsec, 1);
    case Columns::time_left_column:
        // Whole minutes as one number: 3930 s gives 65. A target that does not leave within 24 h
        // gives 1440, where the table shows words.
        return a.state == ZOR_tonight_state::in_zone ? QString::number(int(a.seconds_left / 60)) : QString();
    case Columns::culmination_z_column:
        return tonight_degrees_text(a.culmination_z_arcsec, 1);
    case Columns::dark_minutes_column:
        return QString::number(int(a.dark_minutes));
    case Columns::moon_distance_column:
        return a.moon_arcsec ? tonight_degrees_text(*a.moon_arcsec, 0) : QString();
    case Columns::moon_lit_column:
        return a.moon_lit_fraction ? QString::number(std::lround(*a.moon_lit_fraction * 100)) : QString();
    case Columns::airmass_column:
        // One decimal more than the table shows, and empty below the horizon so that the column
        // holds only numbers.
        return a.airmass ? QString::number(*a.airmass, 'f', 3) : QString();
    case Columns::least_airmass_column:
        return a.least_airmass ? QString::number(a.least_airmass->value, 'f', 3) : QString();
    case Columns::parallactic_column:
        return QString::number(a.parallactic_degrees, 'f', 2);
    case Columns::fastest_azimuth_column:
        return a.fastest_azimuth_degrees_per_second ? QString::number(*a.fastest_azimuth_degrees_per_second, 'f', 4)
                                                    : QString();
    default:
        return QString();
    }
}
