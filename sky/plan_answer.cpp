/*
 * Turns intervals of visibility into one translated sentence. The cases are tried in a fixed order
 * and the first that fits returns: in the blind spot now, in the zone now, entering it later, not
 * at all. The version that takes coordinates works out the intervals for one day and hands them to
 * the other.
 */
#include "sky/plan_answer.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace {

const double day_seconds = 86400;

} // namespace

QString clock_text(double instant)
{
    // The seconds are cut off, not rounded: 21:59:59 shows as 21:59.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(instant * 1000))).toString(QStringLiteral("HH:mm"));
}

QString wait_text(double now, double instant)
{
    // An instant already past counts as no wait. Whole minutes only: 3900 s make 65, shown as 1 h
    // 05 min.
    const int minutes = int(std::max(0.0, instant - now) / 60);
    if (minutes < 60)
        return QCoreApplication::translate("ZOR_plan", "in %1 min").arg(minutes);
    return QCoreApplication::translate("ZOR_plan", "in %1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

const ZOR_interval *interval_at(const QVector<ZOR_interval> &intervals, double instant)
{
    // The start belongs to the interval and the end does not, so where one ends and the next
    // begins the later one is found. The pointer returned leads into the caller's vector and lasts
    // only as long as that does.
    for (const ZOR_interval &interval : intervals)
        if (interval.start <= instant && instant < interval.end)
            return &interval;
    return nullptr;
}

QString visibility_answer(const ZOR_visibility &visibility, double now, double until)
{
    if (const ZOR_interval *blind = interval_at(visibility.blind_spot, now)) {
        return QCoreApplication::translate(
                   "ZOR_plan", "Within 5° of the zenith until %1 (%2): the telescope cannot follow it now")
            .arg(clock_text(blind->end), wait_text(now, blind->end));
    }
    if (const ZOR_interval *zone = interval_at(visibility.in_zone, now)) {
        // An interval that reaches until is cut there by the period asked for, so its end is no
        // real departure.
        if (zone->end >= until)
            return QCoreApplication::translate("ZOR_plan", "In the zone throughout the next 24 hours");
        // Leaving the zone upwards means entering the blind spot.
        if (const ZOR_interval *blind = interval_at(visibility.blind_spot, zone->end)) {
            return QCoreApplication::translate(
                       "ZOR_plan", "Within 5° of the zenith from %1 to %2: the telescope cannot follow it then")
                .arg(clock_text(blind->start), clock_text(blind->end));
        }
        return QCoreApplication::translate("ZOR_plan",
                                           "In the zone now; leaves it at %1 (%2), sinking below 80°")
            .arg(clock_text(zone->end), wait_text(now, zone->end));
    }
    // The first later start in the list is reported, so the intervals must come in order of time.
    for (const ZOR_interval &zone : visibility.in_zone) {
        if (zone.start > now)
            return QCoreApplication::translate("ZOR_plan", "Enters the zone at %1 (%2)")
                .arg(clock_text(zone.start), wait_text(now, zone.start));
    }
    return QCoreApplication::translate("ZOR_plan", "Not in the zone in the next 24 hours");
}

QString visibility_answer(double ra_sec, double decl_arcsec, double now)
{
    const double until = now + day_seconds;
    return visibility_answer(target_visibility(ra_sec, decl_arcsec, now, until), now, until);
}
