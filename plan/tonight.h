#pragma once

#include "astro/apparent.h"
#include "plan/altaz_figures.h"
#include "plan/moon_track.h"
#include "plan/outlook.h"
#include "plan/sky_clock.h"

#include <QString>
#include <QVector>

#include <optional>

// The tonight table's answers for every object line of the list: each
// target's course is computed once for a span of hours ahead (the slow part,
// done away from the window's thread), and the answers at any instant inside
// the span are read off it (the minute tick).

constexpr double tonight_span_seconds = 36 * 3600.0;
// Then 24 h of the span remain: the courses are computed again.
constexpr double tonight_renew_after_seconds = 12 * 3600.0;
// The minutes in the zone in darkness are counted over the next 24 h; the
// filter asks for some within the next 12 h.
constexpr double tonight_dark_window_seconds = 24 * 3600.0;
constexpr double tonight_filter_window_seconds = 12 * 3600.0;
// The least air mass and the fastest azimuth: in the zone tonight, the next 12 h.
constexpr double tonight_figures_window_seconds = 12 * 3600.0;
// Courses are computed, delivered and kept in batches of this many rows.
constexpr int tonight_batch_rows = 128;

// One object line of the list.
struct ZOR_tonight_target
{
    int line = -1;   // its row in the list
    QString name;
    QString ra_text;
    QString decl_text;
    double ra_sec = 0;
    double decl_arcsec = 0;
    QString epoch_text;   // as the line gives it; read on the worker
};

// What all rows share: the span, the planner's clock taken at its start,
// astronomical darkness and the Moon every 10 minutes. Safe on any thread.
struct ZOR_tonight_span
{
    double from = 0;
    double to = 0;
    ZOR_planner_clock clock;
    QVector<ZOR_interval> dark;
    QVector<ZOR_moon_sample> moon;
};
ZOR_tonight_span tonight_span(double from, const ZOR_planner_clock &clock);

// A target over the span: its place of date at the span's start and when it
// is in the zone or the blind spot. Safe on any thread.
struct ZOR_tonight_course
{
    bool available = false;   // false: no place of date
    ZOR_place place;
    ZOR_visibility visibility;
};
ZOR_tonight_course tonight_course(const ZOR_tonight_target &target, const ZOR_tonight_span &span,
                                  const ZOR_apparent_places &places);

enum class ZOR_tonight_state { in_zone, blind_spot, too_low, not_available };

// What the table shows at one instant of the span.
struct ZOR_tonight_answer
{
    ZOR_tonight_state state = ZOR_tonight_state::not_available;
    double z_arcsec = 0;
    // The zone it is in now, or the next one it enters (also out of the blind
    // spot), within the next 24 h: when it enters (if out of it now) and
    // leaves (none: not within the 24 h).
    std::optional<double> enters;
    std::optional<double> leaves;
    double seconds_left = 0;         // in the zone from now on; 24 h when it does not leave
    double culmination = 0;          // the upper culmination nearest to now
    double culmination_z_arcsec = 0;
    double dark_minutes = 0;         // in the zone in darkness, next 24 h
    bool observable_in_dark = false; // some of that within the next 12 h
    // The Moon in the middle of that time in the zone.
    std::optional<double> moon_arcsec;
    std::optional<double> moon_lit_fraction;
    // For the alt-azimuth mount (plan/altaz_figures.h): now, and over the
    // times in the zone within tonight_figures_window_seconds.
    std::optional<double> airmass;   // none below the horizon
    double parallactic_degrees = 0;
    std::optional<ZOR_figure_at> least_airmass;
    std::optional<double> fastest_azimuth_degrees_per_second;
};
ZOR_tonight_answer tonight_answer(const ZOR_tonight_course &course, const ZOR_tonight_span &span, double now);
