/*
 * Puts instants and a target's visibility into the translated words shown to the observer. The
 * three visibility_answer overloads form a chain: a list record becomes coordinates with an epoch
 * year, these become a visibility over 24 hours, and target_outlook picks the sentence for it. The
 * Moon's part is added in the middle step, so a caller with a ready visibility gets the sentence
 * alone. Nothing here reads the current time: now is passed down, which keeps the parts of an
 * answer consistent.
 */
#include "plan/plan_texts.h"

#include "astro/apparent.h"
#include "astro/zor_object.h"
#include "plan/moon_track.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace {

// The Moon's Z changes by under 4° in this time, nearly evenly: its rising
// and setting come out to within a minute or two.
const double moon_step_seconds = 900;

} // namespace

QString clock_text(double instant)
{
    // floor also rounds towards the past before 1970, where the cast alone would round towards
    // zero; the format then drops the seconds, so 21:14:59 reads 21:14.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(instant * 1000))).toString(QStringLiteral("HH:mm"));
}

double minute_from(double instant)
{
    // An instant already on a whole minute stays as it is: 1000 s gives 1020, and 1020 gives 1020.
    return std::ceil(instant / seconds_per_minute) * seconds_per_minute;
}

QString when_text(double now, double instant)
{
    const double half_day = seconds_per_day / 2;
    // Tested first and in both directions, since a bare HH:mm more than half a day away could be
    // taken for the wrong day.
    if (std::fabs(instant - now) > half_day)
        return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(instant * 1000))).toString(QStringLiteral("dd.MM HH:mm"));
    if (instant >= now)
        return clock_text(instant);
    // Cut, not rounded: 59 min 59 s ago reads 59 min, and 119 min ago reads 1 h.
    const int minutes = int((now - instant) / seconds_per_minute);
    if (minutes < 60)
        return QCoreApplication::translate("ZOR_plan", "%1, %2 min ago").arg(clock_text(instant)).arg(minutes);
    return QCoreApplication::translate("ZOR_plan", "%1, %2 h ago").arg(clock_text(instant)).arg(minutes / 60);
}

QString wait_text(double now, double instant)
{
    // An instant already past counts as no wait, "in 0 min", rather than a negative one.
    const int minutes = int(std::max(0.0, instant - now) / seconds_per_minute);
    if (minutes < 60)
        return QCoreApplication::translate("ZOR_plan", "in %1 min").arg(minutes);
    return QCoreApplication::translate("ZOR_plan", "in %1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString visibility_answer(const ZOR_visibility &visibility, double now, double until)
{
    const ZOR_outlook outlook = target_outlook(visibility, now, until);
    switch (outlook.kind) {
    case ZOR_outlook_kind::in_blind_spot:
        // The clock time and the wait come from the same rounded instant, so the two agree.
        return QCoreApplication::translate(
                   "ZOR_plan", "Within 5° of the zenith until %1 (%2): the telescope cannot follow it now")
            .arg(clock_text(minute_from(outlook.blind_spot.end)), wait_text(now, minute_from(outlook.blind_spot.end)));
    case ZOR_outlook_kind::in_zone_throughout:
        // The wording fixes the span, so until has to be a day after now.
        return QCoreApplication::translate("ZOR_plan", "In the zone throughout the next 24 hours");
    case ZOR_outlook_kind::leaving_into_blind_spot:
        return QCoreApplication::translate(
                   "ZOR_plan", "Within 5° of the zenith from %1 to %2: the telescope cannot follow it then")
            .arg(clock_text(outlook.blind_spot.start), clock_text(minute_from(outlook.blind_spot.end)));
    case ZOR_outlook_kind::leaving_zone:
        return QCoreApplication::translate("ZOR_plan", "In the zone now; leaves it at %1 (%2), sinking below 80°")
            .arg(clock_text(outlook.zone.end), wait_text(now, outlook.zone.end));
    case ZOR_outlook_kind::entering_zone:
        return QCoreApplication::translate("ZOR_plan", "Enters the zone at %1 (%2)")
            .arg(clock_text(minute_from(outlook.zone.start)), wait_text(now, minute_from(outlook.zone.start)));
    case ZOR_outlook_kind::never_in_zone:
        break;
    }
    return QCoreApplication::translate("ZOR_plan", "Not in the zone in the next 24 hours");
}

QString visibility_answer(double ra_sec, double decl_arcsec, double epoch, double now, const ZOR_planner_clock &clock)
{
    const std::optional<ZOR_place> of_date = place_of_date(ra_sec, decl_arcsec, epoch, now);
    if (!of_date)
        return QCoreApplication::translate("ZOR_plan", "Not available: the epoch or the date is outside the years "
                                                       "the models hold for");
    const double until = now + seconds_per_day;
    const ZOR_visibility visibility = target_visibility(of_date->ra_sec, of_date->decl_arcsec, now, until, clock);
    // The outlook below is taken with the same arguments, so the Moon's part refers to the same
    // zone interval as this sentence.
    const QString answer = visibility_answer(visibility, now, until);
    // Where the Moon is when the target's time in the zone begins.
    const ZOR_outlook outlook = target_outlook(visibility, now, until);
    if (outlook.kind == ZOR_outlook_kind::in_blind_spot || outlook.kind == ZOR_outlook_kind::never_in_zone)
        return answer;
    // The Moon for the time the target is in the zone.
    const double zone_from = std::max(now, outlook.zone.start);
    return answer + moon_answer(moon_track(zone_from, outlook.zone.end, moon_step_seconds, clock), *of_date, zone_from);
}

QString visibility_answer(const ZOR_object &target, double now, const ZOR_planner_clock &clock)
{
    const std::optional<double> epoch = epoch_year(target.epoch_str);
    // NaN marks an epoch without a year; a default such as 2000 would pass for a real one.
    return visibility_answer(target.ra_sec, target.decl_arcsec, epoch ? *epoch : std::nan(""), now, clock);
}
