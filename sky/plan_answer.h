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
