#pragma once

#include "astro/visibility.h"

#include <QString>

// The one line that answers "when can the telescope follow this target?",
// from its visibility between now and until: in the zone now and when it
// leaves it, within 5° of the zenith, when it enters the zone, or not at all.
// Times in the computer's local time; texts translated in the context ZOR_plan.
QString visibility_answer(const ZOR_visibility &visibility, double now, double until);

// The same for an R.A. and Decl. over the next 24 hours from now.
QString visibility_answer(double ra_sec, double decl_arcsec, double now);

// Pieces of these answers that other displays share: the local time of an
// instant as "HH:mm", the wait until it as "in 12 min" or "in 1 h 05 min",
// and the interval that holds an instant (none: nullptr).
QString clock_text(double instant);
QString wait_text(double now, double instant);
const ZOR_interval *interval_at(const QVector<ZOR_interval> &intervals, double instant);
