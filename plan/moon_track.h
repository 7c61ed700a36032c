#pragma once

#include "astro/apparent.h"
#include "plan/sky_clock.h"
#include "plan/visibility.h"

#include <QString>
#include <QVector>

#include <optional>

// The Moon over the planner's span, as the observer at the site sees it:
// its zenith distance, where it is, how much of it is lit. By the planner's
// sidereal clock, like every other answer of the planner.

struct ZOR_moon_sample
{
    double instant = 0;
    double z_arcsec = 0;
    ZOR_place place;
    double lit_fraction = 0;
};

// Every step seconds from `from`, and at `to`; empty where the Moon is not
// available (an instant outside the models' years).
QVector<ZOR_moon_sample> moon_track(double from, double to, double step,
                                    const ZOR_planner_clock &clock = ZOR_planner_clock());

// The sample nearest an instant (none for an empty track).
const ZOR_moon_sample *moon_sample_at(const QVector<ZOR_moon_sample> &track, double instant);

// When the Moon, up at the instant, sets (Z passes 90°) within the track;
// none if it stays up to its end. Likewise when it rises if it is down.
std::optional<double> moon_horizon_crossing(const QVector<ZOR_moon_sample> &track, double instant);

// The Moon's part of the answer for a target at a place of date, from a
// track over the target's time in the zone, which begins at `from` (now, or
// when it enters): "; Moon 35° away, 82 % lit, up until 02:10" and its kin
// ("up throughout": while the target stays in the zone); empty without a Moon.
QString moon_answer(const QVector<ZOR_moon_sample> &track, const ZOR_place &target, double from);
