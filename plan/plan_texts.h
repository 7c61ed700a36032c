#pragma once

#include "plan/outlook.h"
#include "plan/sky_clock.h"

class ZOR_object;

#include <QString>

// The planner's words, translated in the context ZOR_plan; times in the
// computer's local time.

// The one line that answers "when can the telescope follow this target?",
// from its visibility between now and until.
QString visibility_answer(const ZOR_visibility &visibility, double now, double until);

// The same for catalogue coordinates of an epoch (a year; 2000.0 for J2000)
// over the next 24 hours from now, brought to the date first; an epoch or a
// date outside the models' range gets "not available".
QString visibility_answer(double ra_sec, double decl_arcsec, double epoch, double now,
                          const ZOR_planner_clock &clock = ZOR_planner_clock());
// For a list record, with the epoch of its line.
QString visibility_answer(const ZOR_object &target, double now, const ZOR_planner_clock &clock = ZOR_planner_clock());

// Pieces that other displays share: the local time of an instant as "HH:mm"
// and the wait until it as "in 12 min" or "in 1 h 05 min".
QString clock_text(double instant);
// The first whole minute at or after an instant: a time from which a target
// can be followed is shown rounded up, never before it can; times until
// which it can are shown cut to the minute, never after.
double minute_from(double instant);
// An instant as a table shows it beside now: "HH:mm" within the next 12 h,
// "HH:mm, 8 h ago" (or "35 min ago") within the last 12 h, and with its date
// as "dd.MM HH:mm" when farther.
QString when_text(double now, double instant);
QString wait_text(double now, double instant);
